/*
 * Turns a folder of photos into one draft film and puts a copy on the desktop. The folder argument
 * is made absolute, videos are filtered out, a limited selection is laid out as shots, and the job
 * is rendered with a style defined here. The film is first made in a scratch folder that
 * disappears when the run ends, so measuring and copying must come before the return. A film over
 * the size limit is reported but still counts as a success.
 */
#include "SelfTest/Render/PingSample.h"

#include "Models/Listing/MediaKind.h"
#include "Platform/Files/AtomicFile.h"
#include "SelfTest/Render/RenderSelfTestKit.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/RenderPipeline.h"
#include "Support/ImageLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace SelfTest {

namespace {

// Describes a film of hard cuts with one frame per photo, no intro and at most three hits; the
// brand outro is its one modifier. The job carries the style itself, so nothing has to be
// registered under its id.
RirivStyle pingDraftStyle()
{
    RirivStyle style;
    style.id = QStringLiteral("ping-draft");
    style.name = QStringLiteral("Ping (draft)");
    style.tagline = QStringLiteral("The chat-thread teaser \u2014 one photo per beat, three big text moments.");
    style.transition = TransitionStyle::cut;
    style.transitionSeconds = 0;
    style.maxFramesPerPhoto = 1;
    style.holdPattern = {1};
    style.rampHoldBeats = 1;
    style.rampFraction = 0.1;
    style.coldOpen = true;
    style.introSeconds = 0;
    style.stingBeats = 3;
    style.maxHits = 3;
    style.hitExtraBeats = 1;
    style.hitTreatment = RirivHitTreatment::block;
    style.hitTiltDegrees = 0;
    style.musicPrompt.clear();
    style.motion = RirivMotion{RirivMotion::Mode::none, 0, true, 0, 7};
    style.grade = RirivGrade{};
    style.modifiers = {RirivModifier::brandOutro};
    style.videoMode = false;
    style.rush = RushTiming{0.5, 2.8};
    return style;
}

// Expands a leading tilde, which reaches the program as it stands when the shell has not replaced
// it: "~/Pictures/a" becomes Pictures/a under the home folder. Anything else is taken relative to
// the current folder, including forms such as "~name".
QString expandedFolder(const QString& folder)
{
    if (folder == QStringLiteral("~"))
        return QDir::homePath();
    if (folder.startsWith(QStringLiteral("~/")))
        return QDir::home().filePath(folder.mid(2));
    return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

}  // namespace

QStringList pingSampleStills(const QStringList& stills)
{
    QStringList picked;
    const auto hero = std::find_if(stills.begin(), stills.end(), [](const QString& path) {
        return QFileInfo(path).fileName().contains(QStringLiteral("edit"), Qt::CaseInsensitive);
    });
    QStringList rest;
    // Compares paths by value, so a repeated entry of the first pick is left out too. The end test
    // comes first because the iterator may be dereferenced only when something was found.
    for (const QString& still : stills)
        if (hero == stills.end() || still != *hero)
            rest.append(still);
    if (hero != stills.end())
        picked.append(*hero);
    // One place is already taken if a first pick was found, which leaves 13 for the others;
    // without one there are 14.
    const qsizetype room = 14 - picked.size();
    if (rest.size() > room) {
        // Steps through the list by count / room and rounds down. With 29 stills for 13 places the
        // step is about 2.23, so the picks are 0, 2, 4, 6 and so on up to 26. The step is above 1
        // here, so no still is taken twice, and the minimum keeps rounding from running past the
        // end.
        const double count = double(rest.size());
        for (qsizetype i = 0; i < room; ++i)
            picked.append(rest[std::min<qsizetype>(rest.size() - 1, qsizetype(std::floor(count / double(room) * double(i))))]);
    } else {
        picked.append(rest);
    }
    return picked;
}

int runPingSample(const QString& folderArgument)
{
    const QString folder = expandedFolder(folderArgument);
    QStringList stills;
    // The scan can return videos as well, and every path kept here later becomes a still. The
    // suffix is lowered first so that "MP4" is recognised like "mp4".
    for (const QString& path : ImageLoader::scanFolder(folder).urls)
        if (!MediaKinds::videoExtensions().contains(QFileInfo(path).suffix().toLower()))
            stills.append(path);
    if (stills.isEmpty())
        return fail(QStringLiteral("no stills found in ") + folder);
    const QStringList picked = pingSampleStills(stills);
    print(QStringLiteral("Ping sample: %1 stills from %2 in %3")
              .arg(picked.size())
              .arg(stills.size())
              .arg(QFileInfo(folder).fileName()));

    // A folder of this run's own, made new under a name no one could take first (mode 0700), and
    // removed with all the draft it holds as the run ends, passed or failed.
    const QTemporaryDir scratch(QDir(QDir::tempPath()).filePath(QStringLiteral("quintara-ping-sample-XXXXXX")));
    if (!scratch.isValid())
        return fail(QStringLiteral("no private scratch folder could be made in %1: %2").arg(QDir::tempPath(), scratch.errorString()));
    const QString working = scratch.path();

    RenderJob job = RenderSelfTestKit::plainJob(QStringLiteral("12 Quarrow Lane"), working);
    // Removes the "Just Listed" line that plainJob sets, as the first hit text already says it.
    job.eyebrow.clear();
    for (const QString& still : picked) {
        RenderJob::Photo shot = RenderJob::Photo::make(QUuid::createUuid(), still, MediaKind::still, QString());
        shot.useGenerator = true;
        job.photos.append(shot);
    }
    job.clipDuration = 2;
    job.cardDuration = 2;
    job.variant = RenderVariant::branded;
    job.cutOnBeats = true;
    job.pacingRecipe = PacingRecipe::ririv;
    // Three texts, matching the style's limit of three hits.
    job.ririvHits = QList<QString>{QStringLiteral("JUST LISTED \u00b7 QUARROW FLATS"),
                                   QStringLiteral("HILL COUNTRY ROOM TO BREATHE"), QStringLiteral("REPLY FOR SHOWING TIMES")};
    job.ririvStyle = pingDraftStyle();
    print(QStringLiteral("Rendering Ping draft (9:16, muted, local $0)\u2026"));
    // On this thread: the hit texts' fonts then belong to the thread that outlives them.
    const RenderPipeline::Result films =
        RenderPipeline().render(job, RenderFormat::ririv9x16, nullptr, [](const RenderStage&) {});
    if (!films)
        return fail(QStringLiteral("ping render: ") + films.error().description());
    // The list must hold a film before its first entry is taken.
    if (films->isEmpty())
        return fail(QStringLiteral("no result"));
    const std::optional<QString> film = films->first();

    const double seconds = RenderSelfTestKit::filmSeconds(*film);
    // Counts in units of 1024 × 1024 bytes, so a file of 26,000,000 bytes measures about 24.8 and
    // is within 25.
    const double megabytes = double(QFileInfo(*film).size()) / 1048576.0;
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        desktop = QDir::home().filePath(QStringLiteral("Desktop"));
    // Creates the folder if it is missing. If that does not work, the copy below fails and reports
    // it.
    QDir().mkpath(desktop);
    const QString copy = QDir(desktop).filePath(QStringLiteral("Ping Sample - 12 Quarrow.mp4"));
    // Replaced whole or not at all: the copy lands under a temporary name and is renamed over
    // the old file only once complete.
    if (auto copied = AtomicFile::copy(*film, copy); !copied)
        return fail(QStringLiteral("ping render: ") + copied.error().description());
    // Compares the exact value while the printed line rounds to one decimal, so a film of 25.04 is
    // shown as 25.0 and still marked as over.
    const QString note = megabytes <= 25 ? QStringLiteral("(fits Messenger's 25 MB)")
                                         : QStringLiteral("(\u26a0\ufe0f OVER the 25 MB chat cap)");
    // The note and path are joined on after formatting, so a percent sign in the path remains
    // ordinary text.
    print(QString::asprintf("OK: %.1fs \u00b7 %.1f MB ", seconds, megabytes) + note + QStringLiteral(" \u2192 ") + copy);
    return 0;
}

}  // namespace SelfTest
