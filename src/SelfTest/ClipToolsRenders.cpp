/*
 * Renders a synthesized clip with each clip tool and judges the results by their measured length
 * and by the mean red of sampled frames. Colour can stand for a moment because the checks rely on
 * the red level changing over the clip, so a frame shows which source second it came from.
 * clipRenders makes the work folder and the source clip first, then hands both to one check after
 * another. A check that fails ends the run and leaves the renders in place.
 */
#include "SelfTest/ClipToolsSections.h"

#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/MediaTools/ClipReverser.h"
#include "Services/Composition/MediaTools/FrameGrabber.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace SelfTest::ClipTools {

namespace {

const QString kRenderThrew = QStringLiteral("clip-tools render threw: ");
// Sampled frames are only reduced to their mean red, so a small size is enough.
constexpr int kSamplePixels = 64;

// Strictly inside the bound; a NaN never is.
bool within(double value, double expected, double bound)
{
    return std::abs(value - expected) < bound;
}

// Strictly beyond the bound. A NaN fails here as it does in within, so a broken measurement cannot
// count as a difference.
bool apart(double value, double other, double bound)
{
    return std::abs(value - other) > bound;
}

QString seconds2(double value)
{
    return QString::number(value, 'f', 2);
}

// The service's name, then what went wrong, as the run's one report of a service that failed.
template <class Error>
QString serviceFailure(const char* service, const Error& error)
{
    // Each service can bring its own error type; it only needs a description() that can be joined
    // to a QString.
    return kRenderThrew + QString::fromLatin1(service) + QStringLiteral(" — ") + error.description();
}

double lengthOf(const QString& path)
{
    return awaitValue([&path] { return ClipAnalyzer::duration(path); });
}

// Empty when no frame could be had, so callers test the result before they dereference it.
std::optional<QImage> sampleAt(const QString& path, double at)
{
    return awaitValue([&path, at] { return ClipAnalyzer::frame(path, at, kSamplePixels); });
}

// Times are in seconds of the source: a maxDuration of 2 with an inPoint of 1 covers seconds 1 to
// 3. Fields not set here keep their defaults.
ClipSource sourceOf(const QString& clip, double maxDuration, double inPoint = 0)
{
    ClipSource source;
    source.path = clip;
    source.maxDuration = maxDuration;
    source.inPoint = inPoint;
    return source;
}

// The one-clip film every check renders: no sound, no overlays, a cut between clips.
std::optional<QString> composed(const ClipSource& source, const QString& output)
{
    ClipCompositor::Request request;
    request.clips = {source};
    request.crossfade = 0;
    request.transitionStyle = TransitionStyle::crossfade;
    request.renderSize = QSize(1280, 720);
    const auto written = awaitValue([&request, &output] { return ClipCompositor::compose(request, output); });
    if (!written)
        return serviceFailure("ClipCompositor", written.error());
    // An empty result means success, which is why callers treat a value in the if as the failure.
    return std::nullopt;
}

// Writes the source window from start to start + length backwards into output; an empty result
// means success here too.
std::optional<QString> reversed(const QString& clip, double start, double length, const QString& output)
{
    const auto written =
        awaitValue([&clip, start, length, &output] { return ClipReverser::reverse(clip, start, length, output); });
    if (!written)
        return serviceFailure("ClipReverser", written.error());
    return std::nullopt;
}

// The folders from `folder` up that do not exist yet, deepest first: what making it would add.
QStringList missingFolders(const QString& folder)
{
    QStringList missing;
    // If /a exists and /a/b/c is asked for, the list becomes /a/b/c, /a/b. The folders have to be
    // listed before anything creates them.
    for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path); path = QFileInfo(path).path()) {
        missing.append(path);
        // A root is its own parent, so without this exit a root that does not exist would keep the
        // loop running forever.
        if (QFileInfo(path).path() == path)
            break;
    }
    return missing;
}

// What a section wrote into the application's folders goes again: the still, then each folder
// its writing made, as long as nothing else has arrived there meanwhile.
void removeGrabbed(const QString& still, const QStringList& madeFolders)
{
    if (!still.isEmpty())
        QFile::remove(still);
    // rmdir only removes an empty folder. Going deepest first lets each parent become empty in
    // turn, and a folder that holds something else stays, along with its parents.
    for (const QString& folder : madeFolders)
        QDir().rmdir(folder);
}

// The state the checks share. file() only builds a path in the work folder and creates nothing, so
// each check has to use an output name of its own.
struct ClipRenderWork {
    QString folder;
    QString clip;

    QString file(const char* name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }
};

// The window covers source seconds 1 to 4, so output second t should show source second 4 - t.
int reverseCheck(const ClipRenderWork& run)
{
    const QString output = run.file("reversed.mp4");
    if (const auto error = reversed(run.clip, 1, 3, output))
        return fail(*error);
    const double length = lengthOf(output);
    if (!within(length, 3, 0.2))
        return fail(QStringLiteral("reversed duration %1s != 3s").arg(seconds2(length)));
    // Output 0.05 should match source 3.95, while 1.05 is what a copy played forwards would show
    // there. The head must lie within 0.08 of the late frame and more than 0.15 from the early
    // one.
    const auto head = sampleAt(output, 0.05);
    const auto late = sampleAt(run.clip, 3.95);
    const auto early = sampleAt(run.clip, 1.05);
    if (!head || !late || !early)
        return fail(QStringLiteral("could not sample frames for reverse check"));
    const double h = SampleMedia::meanRed(*head), l = SampleMedia::meanRed(*late), e = SampleMedia::meanRed(*early);
    if (!within(h, l, 0.08) || !apart(h, e, 0.15))
        return fail(QStringLiteral("reversed head %1 should match late source %2, not early %3")
                        .arg(seconds2(h), seconds2(l), seconds2(e)));
    print(QStringLiteral("OK: reverse — 3.00s window → %1s backwards (head matches source tail)").arg(seconds2(length)));
    return 0;
}

// One composed source held to its expected length.
struct LengthRow {
    ClipSource source;
    const char* output;
    double expected;
    // Seconds allowed either way, limits excluded: 4.5 with 0.25 accepts lengths between 4.25 and
    // 4.75.
    double bound;
    const char* failure;  // %1: the measured length
    const char* passed;   // %1: the measured length
};

// Length is the one thing judged here; picture content is compared in the reverse, loop, ping-pong
// and grab checks.
int lengthCheck(const ClipRenderWork& run, const LengthRow& row)
{
    const QString output = run.file(row.output);
    if (const auto error = composed(row.source, output))
        return fail(*error);
    const double length = lengthOf(output);
    // The row texts hold characters such as × and °, so they have to be read as UTF-8.
    if (!within(length, row.expected, row.bound))
        return fail(QString::fromUtf8(row.failure).arg(seconds2(length)));
    print(QString::fromUtf8(row.passed).arg(seconds2(length)));
    return 0;
}

// A 2 s unit from source seconds 1 to 3 has to fill 5 s, which takes two full passes and half of a
// third.
int loopCheck(const ClipRenderWork& run)
{
    ClipSource source = sourceOf(run.clip, 2, 1);
    source.targetOnScreen = 5;
    source.extend = ClipExtendMode::loop;
    const QString output = run.file("looped.mp4");
    if (const auto error = composed(source, output))
        return fail(*error);
    const double length = lengthOf(output);
    if (!within(length, 5, 0.25))
        return fail(QStringLiteral("loop output %1s != 5s").arg(seconds2(length)));
    // Output 2.5 lies 0.5 s into the second pass, so it should show source second 1 + 0.5 = 1.5.
    const auto secondPass = sampleAt(output, 2.5);
    const auto window = sampleAt(run.clip, 1.5);
    if (!secondPass || !window || !within(SampleMedia::meanRed(*secondPass), SampleMedia::meanRed(*window), 0.08))
        return fail(QStringLiteral("loop pass 2 does not show the repeated window"));
    print(QStringLiteral("OK: loop — 2.00s unit fills %1s (pass 2 repeats the window)").arg(seconds2(length)));
    return 0;
}

int pingPongCheck(const ClipRenderWork& run)
{
    // The backward half is a file the compositor is given by path, so it must be rendered first
    // and from the same window as the source, seconds 1 to 3.
    const QString unit = run.file("pingpong-unit.mp4");
    if (const auto error = reversed(run.clip, 1, 2, unit))
        return fail(*error);
    ClipSource source = sourceOf(run.clip, 2, 1);
    source.targetOnScreen = 5;
    source.extend = ClipExtendMode::pingPong;
    source.pingPongReversePath = unit;
    const QString output = run.file("pingpong.mp4");
    if (const auto error = composed(source, output))
        return fail(*error);
    const double length = lengthOf(output);
    if (!within(length, 5, 0.25))
        return fail(QStringLiteral("ping-pong output %1s != 5s").arg(seconds2(length)));
    // The backward pass starts at output 2.0 from source second 3, so output 3.0 should show
    // source second 2.0. Playing straight on from the in point would show 1 + 3 = 4.0 there, so
    // the frame must also differ from that one.
    const auto backward = sampleAt(output, 3.0);
    const auto middle = sampleAt(run.clip, 2.0);
    const auto later = sampleAt(run.clip, 4.0);
    if (!backward || !middle || !later ||
        !within(SampleMedia::meanRed(*backward), SampleMedia::meanRed(*middle), 0.08) ||
        !apart(SampleMedia::meanRed(*backward), SampleMedia::meanRed(*later), 0.1))
        return fail(QStringLiteral("ping-pong backward pass does not bounce"));
    print(QStringLiteral("OK: ping-pong — 2.00s unit bounces to %1s (backward pass verified)").arg(seconds2(length)));
    return 0;
}

// The still and the folders go back through references so that the caller can remove them even
// when a check in here fails.
int grabCheck(const ClipRenderWork& run, QString& still, QStringList& madeFolders)
{
    // Taken before the grab, since folders made by it would exist afterwards and no longer be
    // listed.
    madeFolders = missingFolders(AppPaths::importedMedia());
    const auto grabbed = awaitValue([&run] { return FrameGrabber::grab(run.clip, 3.0, 1, false); });
    if (!grabbed)
        return fail(serviceFailure("FrameGrabber", grabbed.error()));
    // Handed out before the checks below, so a still that fails one of them is removed as well.
    still = *grabbed;
    QImageReader reader(still);
    const QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("grabbed frame did not decode"));
    // One quarter turn swaps the sides, so a 1280×720 frame must come out as 720×1280.
    if (image.width() != 720 || image.height() != 1280)
        return fail(QStringLiteral("grabbed 90° frame is %1×%2, expected 720×1280").arg(image.width()).arg(image.height()));
    // Turning a picture does not change its mean colour, so the rotated still can be compared with
    // an upright sample.
    const auto moment = sampleAt(run.clip, 3.0);
    if (!moment || !within(SampleMedia::meanRed(image), SampleMedia::meanRed(*moment), 0.08))
        return fail(QStringLiteral("grabbed frame pixels do not match the source moment"));
    print(QStringLiteral("OK: grab frame — 720×1280 rotated still matches the source moment"));
    return 0;
}

}  // namespace

int clipRenders()
{
    ClipRenderWork run;
    run.folder = privateFolder(QStringLiteral("QuintaraClipToolsTest"));
    if (run.folder.isEmpty())
        return fail(kRenderThrew + QStringLiteral("the work folder could not be made"));
    run.clip = run.file("clip.mp4");
    // Six seconds cover every window used below; the reverse window ends at 4 and the speed rows
    // use the whole clip.
    const auto synthesized = awaitValue([&run] { return SampleMedia::synthesizeVideo(run.clip, 6); });
    if (!synthesized)
        return fail(serviceFailure("SampleMedia", synthesized.error()));

    if (const int status = reverseCheck(run))
        return status;

    // 6 s at double speed last 3 s, and the 1.5 s freeze brings them to the expected 4.5 s.
    ClipSource fast = sourceOf(run.clip, 6);
    fast.speed = 2;
    fast.freezeSec = 1.5;
    // Copied after speed and freeze are set, so the same clip that runs 4.5 s by itself now has to
    // land on 4.2 s.
    ClipSource snapped = fast;
    snapped.targetOnScreen = 4.2;
    ClipSource rotated = sourceOf(run.clip, 3);
    rotated.quarterTurns = 1;
    rotated.mirrored = true;
    ClipSource punched = sourceOf(run.clip, 3);
    punched.cropCenterX = 0.3;
    punched.zoom = 1.5;
    punched.cropCenterY = 0.4;
    // The rows hold copies of the sources, so a change to a source after this point would not
    // reach its render.
    const LengthRow timed[] = {
        {fast, "fast.mp4", 4.5, 0.25, "2×+freeze output %1s != 4.5s",
         "OK: constant speed + freeze — 6.00s source → %1s on screen (expected 4.5)"},
        {snapped, "snapped.mp4", 4.2, 0.2, "target output %1s != 4.2s", "OK: beat target — remapped clip lands on %1s (asked 4.2)"},
        {rotated, "rotated.mp4", 3, 0.2, "rotated output %1s != 3s", "OK: rotate/flip — 90°+mirror renders %1s (expected 3)"},
    };
    for (const LengthRow& row : timed) {
        if (const int status = lengthCheck(run, row))
            return status;
    }
    if (const int status = loopCheck(run))
        return status;
    if (const int status = pingPongCheck(run))
        return status;
    if (const int status = lengthCheck(run, {punched, "punched.mp4", 3, 0.2, "punched output %1s != 3s",
                                             "OK: punch-in — 1.5× zoomed fill renders %1s (expected 3)"}))
        return status;

    // The still lands among the user's imported media, so it goes again even after a failed
    // check; only the work folder stays for a look.
    QString still;
    QStringList madeFolders;
    const int grabbed = grabCheck(run, still, madeFolders);
    // A failed grab may have made folders without giving a still, so a non-zero status is enough
    // to start the removal.
    if (!still.isEmpty() || grabbed)
        removeGrabbed(still, madeFolders);
    if (grabbed)
        return grabbed;

    // Reached only when every check has passed.
    removePrivateFolder(run.folder);
    print(QStringLiteral("All clip-tools self-tests passed."));
    return 0;
}

}  // namespace SelfTest::ClipTools
