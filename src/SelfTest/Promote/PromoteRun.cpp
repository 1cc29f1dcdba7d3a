#include "SelfTest/Promote/PromoteSections.h"

#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"

#include <QDir>
#include <QFile>

namespace SelfTest::Promote {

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

int builtSections(const QString& currentTier)
{
    if (derivedNames() != 0)
        return 1;
    std::optional<PromoteRun> run = preparePromoteRun();
    if (!run)
        return fail(QStringLiteral("promote scratch folder could not be made"));
    if (promotionOfCachedUnits(*run) != 0 || clipExport(*run) != 0 || stillsExport(*run) != 0 ||
        provenanceCoding(*run) != 0 || mergeWithCarriedVideos() != 0 || laneExclusionCarry() != 0 ||
        rehomeCarriedVideos() != 0 || heroPairResolution() != 0 || conformAndBackToStill() != 0 ||
        cameraMoves() != 0 || conformAutoFillAndExclusion() != 0 || conformBuild(currentTier) != 0 ||
        walkthroughRouting() != 0)
        return 1;
    removePrivateFolder(run->folder);
    return 0;
}

}  // namespace SelfTest::Promote
