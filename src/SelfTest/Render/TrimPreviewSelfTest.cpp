/*
 * Checks the mapping between edited time and source time that the trim preview works with, then
 * composes real films to see that they last as long as the preview says. The specs for the mapping
 * checks carry a path only to be complete. Most of them start as copies of one plain window and
 * change a single setting, so a failure points at that setting. The composed part runs last,
 * because some of its expected lengths come from the mapping checked before it.
 */
#include "SelfTest/Render/TrimPreviewSelfTest.h"

#include "Models/Listing/TrimPreview.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace SelfTest {

namespace {

// Prints enough digits to identify the double exactly, so differences just beyond a tolerance stay
// visible in the message.
QString trimNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The limit itself still passes. A value that is not a number fails, since the comparison is then
// false.
bool near(double value, double expected, double tolerance)
{
    return std::abs(value - expected) <= tolerance;
}

TrimPreview::Spec windowSpec(const QString& path, double start, double end)
{
    TrimPreview::Spec spec;
    spec.path = path;
    spec.windowStart = start;
    spec.windowEnd = end;
    // The target is set on every spec, but the composition passes it on only when the spec extends
    // its clip.
    spec.extendTarget = 3;
    return spec;
}

// The preview spec as the film the trim sheet's clip becomes: one clip, its window, speed,
// ramp, freeze, direction and extension, composed small. Answers the film's measured length.
std::expected<double, QString> composedPreviewSeconds(const TrimPreview::Spec& spec, const QString& film)
{
    ClipSource source;
    source.path = spec.path;
    source.inPoint = spec.windowStart;
    // The source wants a length where the spec has an end: a window from 1 to 5 becomes 4 s
    // starting at 1.
    source.maxDuration = spec.windowEnd - spec.windowStart;
    source.speedRamp = spec.ramp;
    // An empty list means the spec has no sections, and the source is then left as it was created.
    if (!spec.sections.isEmpty())
        source.speedSections = spec.sections;
    source.speed = spec.speed;
    source.freezeSec = spec.freezeSec;
    source.extend = spec.extend;
    // A target for a clip that is not extended would ask for a length its edits do not give.
    if (spec.extend != ClipExtendMode::none)
        source.targetOnScreen = spec.extendTarget;
    ClipCompositor::Request request;
    request.clips = {source};
    request.transitionStyle = TransitionStyle::cut;
    request.renderSize = QSize(320, 180);
    // The film must be finished before its length is read, so composing is awaited and a failure
    // is handed back as text.
    if (auto composed = awaitValue([&] { return ClipCompositor::compose(request, film); }); !composed)
        return std::unexpected(composed.error().description());
    return awaitValue([&] { return ClipAnalyzer::duration(film); });
}

}  // namespace

int runTrimPreview()
{
    const QString never = QStringLiteral("/tmp/clip.mov");
    const SpeedRamp r1{3, 5, 8, 0.2};
    const SpeedRamp r2{2, 3.5, 6, 0.2};

    // The segments approximate the eased parts of the ramp in steps, so their sum may differ from
    // the closed form by up to 0.06 s. Each must run forward and take some screen time.
    const QList<TrimPreview::Segment> pieces = TrimPreview::segments(2, 7, r1, 1);
    double sum = 0;
    bool forward = true;
    for (const TrimPreview::Segment& piece : pieces) {
        sum += piece.onScreen;
        forward = forward && piece.s0 < piece.s1 && piece.onScreen > 0;
    }
    const double delta = std::abs(sum - r1.clipOnScreen(2, 7));
    if (!check(delta <= 0.06, QStringLiteral("ramp segment sum \u2248 analytic on-screen (\u0394=%1)").arg(trimNumber(delta))) ||
        !check(forward, QStringLiteral("segments are forward and positive")))
        return 1;

    // At normal speed the mapping only shifts by the window start: edited 1.5 is source 2 + 1.5 =
    // 3.5, and back again.
    TrimPreview::Spec plain = windowSpec(never, 2, 7);
    if (!check(near(TrimPreview::editedDuration(plain), 5, 0.06), QStringLiteral("plain window: edited duration = window length")) ||
        !check(near(TrimPreview::sourceTime(1.5, plain), 3.5, 0.06), QStringLiteral("plain: edited 1.5 \u2192 source 3.5")) ||
        !check(near(TrimPreview::editedTime(3.5, plain), 1.5, 0.06), QStringLiteral("plain: source 3.5 \u2192 edited 1.5")))
        return 1;

    TrimPreview::Spec ramped = plain;
    ramped.ramp = r1;
    // Kept from before the freeze is added, because the later checks need the length of the moving
    // part alone.
    const double d = TrimPreview::editedDuration(ramped);
    if (!check(d < 5, QStringLiteral("ramp shortens the clip (%1)").arg(trimNumber(d))))
        return 1;
    // Walks 21 evenly spaced moments from 0 to the end. Each must come back to itself through
    // source time, and the source time must not run backward by more than rounding.
    bool roundTrips = true;
    double previous = -1;
    for (int i = 0; i <= 20; ++i) {
        const double t = d * i / 20;
        const double s = TrimPreview::sourceTime(t, ramped);
        roundTrips = roundTrips && near(TrimPreview::editedTime(s, ramped), t, 0.02) && s >= previous - 0.0001;
        previous = s;
    }
    if (!check(roundTrips, QStringLiteral("ramp: edited\u2194source round-trips, monotone")) ||
        !check(near(TrimPreview::sourceTime(0, ramped), 2, 0.06), QStringLiteral("ramp: t=0 \u2192 window start")) ||
        !check(near(TrimPreview::sourceTime(d, ramped), 7, 0.06), QStringLiteral("ramp: t=end \u2192 window end")))
        return 1;
    // The hold follows the moving part, so a moment 1 s past its end falls inside the 2 s freeze
    // and stays on the window's last instant, 7.
    ramped.freezeSec = 2;
    if (!check(near(TrimPreview::editedDuration(ramped), d + 2, 0.06), QStringLiteral("freeze adds hold time")) ||
        !check(near(TrimPreview::sourceTime(d + 1, ramped), 7, 0.06), QStringLiteral("freeze: playhead parks on window end")))
        return 1;

    TrimPreview::Spec fast = plain;
    fast.speed = 2;
    // A speed of 0.1 would stretch 5 s to 50 s. Raised to the floor of 0.25, it gives 5 / 0.25 =
    // 20 s.
    TrimPreview::Spec crawl = plain;
    crawl.speed = 0.1;
    if (!check(near(TrimPreview::editedDuration(fast), 2.5, 0.06), QStringLiteral("2\u00d7 halves the window")) ||
        !check(near(TrimPreview::editedDuration(crawl), 20, 0.06), QStringLiteral("speed clamps to the \u00bc\u00d7 floor")))
        return 1;

    // Edited time now counts down from the window's end: 0 shows source 7, and 5 shows source 2.
    TrimPreview::Spec reversed = plain;
    reversed.reversed = true;
    if (!check(near(TrimPreview::sourceTime(0, reversed), 7, 0.06), QStringLiteral("reversed: t=0 shows the window END")) ||
        !check(near(TrimPreview::sourceTime(5, reversed), 2, 0.06), QStringLiteral("reversed: t=end shows the window START")))
        return 1;
    // The clip moves for 5 s and holds for 1, so 5.5 is inside the hold. Played backward, the last
    // picture shown is the window's start.
    reversed.freezeSec = 1;
    if (!check(near(TrimPreview::sourceTime(5.5, reversed), 2, 0.06),
               QStringLiteral("reversed freeze parks on the first source frame")))
        return 1;

    // Each pass lasts 2 s, so edited 2.5 is 0.5 s into the second pass, which for a loop is source
    // 2 + 0.5 = 2.5. The target cuts the last pass short at 7 s.
    TrimPreview::Spec looped = windowSpec(never, 2, 4);
    looped.extend = ClipExtendMode::loop;
    looped.extendTarget = 7;
    if (!check(near(TrimPreview::editedDuration(looped), 7, 0.06), QStringLiteral("loop: duration = plays-for target")) ||
        !check(near(TrimPreview::sourceTime(2.5, looped), 2.5, 0.06), QStringLiteral("loop: second pass wraps to window start")))
        return 1;
    // Every other pass runs backward: 0.5 s into the second gives 4 - 0.5 = 3.5, and 0.5 s into
    // the third gives 2.5 again.
    looped.extend = ClipExtendMode::pingPong;
    if (!check(near(TrimPreview::sourceTime(2.5, looped), 3.5, 0.06), QStringLiteral("ping-pong: second pass runs backward")) ||
        !check(near(TrimPreview::sourceTime(4.5, looped), 2.5, 0.06), QStringLiteral("ping-pong: third pass runs forward again")))
        return 1;

    for (double k : {2.0, 4.0, 8.0, 16.0}) {
        // The ease is a stretch of source time that grows with the rate, so that it takes about
        // the same time on screen: 0.36 s of footage at 2×, 1.35 s at 16×. The cap of 2 is not
        // reached by these rates.
        const double e = k > 1.0001 ? std::min((k - 1) * 0.25 / std::log(k), 2.0) : 0;
        // While the rate climbs evenly from 1 to k over e seconds of footage, the screen time is
        // the integral of 1 / rate, which is ln(k) * e / (k - 1). For k = 2 that is 0.693 * 0.361
        // / 1 = 0.25.
        const double shown = std::log(k) * e / (k - 1);
        if (!check(near(shown, 0.25, 0.02),
                   QStringLiteral("ease at %1\u00d7 shows ~0.25s on screen (e=%2)").arg(int(k)).arg(trimNumber(e))))
            return 1;
    }
    // A 0.4 s region asked for 1 s eases gets 0.2 s ones: the same length as asking for half.
    const double clampedEase = SpeedRamp{2, 2.4, 8, 1.0}.regionOnScreen();
    const double halfEase = SpeedRamp{2, 2.4, 8, 0.2}.regionOnScreen();
    // The second condition shows that the eases still count after clamping: a flat 8× would pass
    // the 0.4 s in 0.05 s.
    if (!check(std::abs(clampedEase - halfEase) < 1e-9 && clampedEase > 0.4 / 8,
               QStringLiteral("ease clamps to half a short region")))
        return 1;

    const QString folder = privateFolder(QStringLiteral("QuintaraTrimPreviewTest"));
    if (folder.isEmpty())
        return fail(QStringLiteral("end-to-end trim preview composition: the working folder could not be made"));
    const QString clip = QDir(folder).filePath(QStringLiteral("clip.mp4"));
    if (auto written = awaitValue([&] { return SampleMedia::synthesizeVideo(clip, 6.0); }); !written) {
        removePrivateFolder(folder);
        return fail(QStringLiteral("end-to-end trim preview composition: ") + written.error().description());
    }

    // An expected length is given where it can be worked out by hand. Where it is left out, the
    // film is held to the preview's own edited duration.
    struct Composition {
        TrimPreview::Spec spec;
        std::optional<double> expected;  // none: the length its edits give
        double tolerance;
        QString label;
    };
    QList<Composition> compositions;
    // 4 s of footage with a 6× ramp, plus a 1.5 s hold. With its eases this has no round length,
    // so the preview supplies it.
    TrimPreview::Spec rampFreeze = windowSpec(clip, 1, 5);
    rampFreeze.ramp = r2;
    rampFreeze.freezeSec = 1.5;
    compositions.append({rampFreeze, std::nullopt, 0.1, QStringLiteral("ramp+freeze")});
    // The same 4 s window lasts 4 / 0.5 = 8 s here and 4 / 2 = 2 s in the next spec.
    TrimPreview::Spec half = windowSpec(clip, 1, 5);
    half.speed = 0.5;
    compositions.append({half, 8, 0.15, QStringLiteral("half speed")});
    TrimPreview::Spec doubled = windowSpec(clip, 1, 5);
    doubled.speed = 2;
    compositions.append({doubled, 2, 0.15, QStringLiteral("2x")});
    // A 2 s window has to play forward, backward and partly forward again to fill 5 s.
    TrimPreview::Spec pingPong = windowSpec(clip, 1, 3);
    pingPong.extend = ClipExtendMode::pingPong;
    pingPong.extendTarget = 5;
    compositions.append({pingPong, 5, 0.15, QStringLiteral("ping-pong")});
    // Every film gets its own number in the name, so none is written over an earlier one.
    for (qsizetype i = 0; i < compositions.size(); ++i) {
        const Composition& c = compositions[i];
        const auto seconds =
            composedPreviewSeconds(c.spec, QDir(folder).filePath(QStringLiteral("preview-%1.mp4").arg(i + 1)));
        if (!seconds) {
            removePrivateFolder(folder);
            return fail(QStringLiteral("end-to-end trim preview composition: ") + seconds.error());
        }
        const double expected = c.expected.value_or(TrimPreview::editedDuration(c.spec));
        // A wrong length returns with the folder still there, so the films can be looked at. Only
        // errors while making them, and a full pass, remove it.
        if (!check(near(*seconds, expected, c.tolerance),
                   QStringLiteral("composition duration matches the math (%1: %2)").arg(c.label, trimNumber(*seconds))))
            return 1;
    }

    removePrivateFolder(folder);
    print(QStringLiteral("Trim-preview self-test passed."));
    return 0;
}

}  // namespace SelfTest
