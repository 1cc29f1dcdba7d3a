/*
 * Runs the sections of the clip-promotion self-test in a fixed order over one private scratch
 * folder. The derived-name section takes no folder and goes first; the folder is then made and
 * filled with two one-byte samples, and the early sections share the run that describes it. The
 * first section to answer non-zero ends the run with 1.
 */
#include "SelfTest/Promote/PromoteSections.h"
#include "SelfTest/Promote/PromoteSelfTest.h"

#include "Platform/Defaults.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/VideoGenerator/KlingQualities.h"

#include <QDir>
#include <QFile>

namespace SelfTest {

namespace Promote {

namespace {

void writePromoteSample(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

}  // namespace

QString PromoteRun::file(const char* name) const
{
    return QDir(folder).filePath(QString::fromUtf8(name));
}

QString PromoteRun::fileSafeName() const
{
    // Turns "42 Harbor/View" into "42 Harbor-View". The copy matters because replace works in
    // place and slashedName has to keep its slash.
    return QString(slashedName).replace(u'/', u'-');
}

std::optional<PromoteRun> preparePromoteRun()
{
    PromoteRun run;
    run.folder = privateFolder(QStringLiteral("QuintaraPromoteTest"));
    if (run.folder.isEmpty())
        return std::nullopt;
    run.listingName = QStringLiteral("42 Harbor View");
    run.slashedName = QStringLiteral("42 Harbor/View");
    // A missing sample shows up as a failed check further on.
    writePromoteSample(run.file("cachedA.mp4"), QByteArrayLiteral("A"));
    writePromoteSample(run.file("img.jpg"), QByteArrayLiteral("i"));
    return run;
}

}  // namespace Promote

int runPromote(const QString& currentTier)
{
    using namespace Promote;
    if (derivedNames() != 0)
        return 1;
    std::optional<PromoteRun> run = preparePromoteRun();
    if (!run)
        return fail(QStringLiteral("promote scratch folder could not be made"));
    // The chain stops at the first non-zero answer, so the order of the operands is the order of
    // the sections. promotionOfCachedUnits leads because it alone takes the run as changeable; the
    // sections after it read what it left there.
    if (promotionOfCachedUnits(*run) != 0 || clipExport(*run) != 0 || stillsExport(*run) != 0 ||
        provenanceCoding(*run) != 0 || mergeWithCarriedVideos() != 0 || laneExclusionCarry() != 0 ||
        rehomeCarriedVideos() != 0 || heroPairResolution() != 0 || conformAndBackToStill() != 0 || cameraMoves() != 0 ||
        conformAutoFillAndExclusion() != 0 || conformBuild(currentTier) != 0 || walkthroughRouting() != 0 ||
        tourRowRetired() != 0 || perShotEngines() != 0 || teamCascade() != 0 || equalHousingMark() != 0 ||
        cardChoreography() != 0 || filmFileNames() != 0 || featureEstimateAndNameMigration() != 0 || metadataStamp() != 0)
        return 1;
    print(QStringLiteral("Clip-promote self-test passed."));
    // Reached only after a pass, so a failed run keeps its folder and files.
    removePrivateFolder(run->folder);
    return 0;
}

int runPromote()
{
    return runPromote(KlingQualities::rawValue(KlingQualities::current(Defaults::standard())));
}

}  // namespace SelfTest
