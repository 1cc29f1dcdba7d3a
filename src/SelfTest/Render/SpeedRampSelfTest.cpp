/*
 * Checks the screen time a single speed ramp gives, first as pure arithmetic and then on a real
 * film. The arithmetic comes first and ends the run when it is off, because the composed film is
 * afterwards measured against that same formula. The film part builds a source clip, composes it
 * with the ramp and reads back the length of the result.
 */
#include "SelfTest/Render/SpeedRampSelfTest.h"

#include "Models/Listing/SpeedRamp.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Compositor/ClipCompositor.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"

#include <QDir>

#include <cmath>

namespace SelfTest {

namespace {

// Prints as many digits as are needed to tell the value from any other double, so a near miss in a
// failure line isn't rounded to the expected number.
QString shortestRampText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

int runSpeedRamp()
{
    // Without easing, the 6 s from 3 to 9 take 6 / 8 = 0.75 s. In a 12 s window the 3 s on either
    // side play normally, giving 6.75 s.
    const SpeedRamp plain{3, 9, 8, 0};
    if (std::abs(plain.regionOnScreen() - 0.75) >= 0.001)
        return fail(QStringLiteral("region %1 != 0.75").arg(shortestRampText(plain.regionOnScreen())));
    if (std::abs(plain.clipOnScreen(0, 12) - 6.75) >= 0.001)
        return fail(QStringLiteral("clip %1 != 6.75").arg(shortestRampText(plain.clipOnScreen(0, 12))));
    // A rate of 1 changes nothing, even with an ease set, so the 10 s window stays 10 s.
    if (std::abs(SpeedRamp{2, 5, 1, 0.2}.clipOnScreen(0, 10) - 10) >= 0.001)
        return fail(QStringLiteral("inactive ramp changed duration"));
    // 4 s at a flat 8× would take 0.5 s. Easing must add to that but stay below the unramped 4 s.
    const double eased = SpeedRamp{0, 4, 8, 0.2}.regionOnScreen();
    if (!(eased > 0.5 && eased < 4))
        return fail(QStringLiteral("eased region %1 out of range").arg(shortestRampText(eased)));
    // The ramp reaches past both ends of the window, so only the 12 s inside it may count: 12 / 8
    // = 1.5 s.
    const double clamped = SpeedRamp{-5, 100, 8, 0}.clipOnScreen(0, 12);
    if (std::abs(clamped - 1.5) >= 0.001)
        return fail(QStringLiteral("clamp %1 != 1.5").arg(shortestRampText(clamped)));
    print(QStringLiteral("OK: speed-ramp math \u2014 0.75s region, 6.75s clip, ease adds, clamps to window"));

    const QString folder = privateFolder(QStringLiteral("QuintaraRampTest"));
    if (folder.isEmpty())
        return fail(QStringLiteral("ramped render threw: the folder QuintaraRampTest could not be made"));
    const QString clip = QDir(folder).filePath(QStringLiteral("clip.mp4"));
    if (auto written = awaitValue([&] { return SampleMedia::synthesizeVideo(clip, 6.0); }); !written)
        return fail(QStringLiteral("ramped render threw: ") + written.error().description());

    // 1 s normal, 4 s at 4× and 1 s normal give 3 s from a 6 s source, so a ramp that gets lost
    // would miss the 0.25 s tolerance by far.
    const SpeedRamp ramp{1, 5, 4, 0};
    const double expected = ramp.clipOnScreen(0, 6);
    ClipSource source;
    source.path = clip;
    source.maxDuration = 6;
    source.inPoint = 0;
    source.speedRamp = ramp;
    ClipCompositor::Request request;
    request.clips = {source};
    request.crossfade = 0;
    request.transitionStyle = TransitionStyle::crossfade;
    request.renderSize = QSize(1280, 720);
    const QString film = QDir(folder).filePath(QStringLiteral("ramped.mp4"));
    if (auto composed = awaitValue([&] { return ClipCompositor::compose(request, film); }); !composed)
        return fail(QStringLiteral("ramped render threw: ") + composed.error().description());

    const double measured = awaitValue([&] { return ClipAnalyzer::duration(film); });
    // Negating the "less than" makes a length that is not a number fail as well.
    if (!(std::abs(measured - expected) < 0.25))
        return fail(QString::asprintf("ramped output %.2fs != expected %.2fs", measured, expected));
    print(QString::asprintf("OK: ramped render \u2014 6.00s source \u2192 %.2fs on screen (4\u00d7 region, expected %.2f)",
                            measured, expected));

    removePrivateFolder(folder);
    print(QStringLiteral("All speed-ramp self-tests passed."));
    return 0;
}

}  // namespace SelfTest
