/*
 * Bakes effects into a synthesized six-second clip and measures the resulting pixels, with checks
 * of the shutter and speed arithmetic in between. The first bake tests timing and a warm white
 * balance against the source. Two later bakes share the same speed sections and differ only in
 * shutter amount, so comparing them isolates the blur. Frames are read back from the finished
 * files, which means the checks cover encoding and decoding as well. The helpers answer -1 when a
 * frame cannot be read, and the thresholds are set so that this fails a check.
 */
#include "SelfTest/Render/ClipEffectsSelfTest.h"

#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/MediaTools/ClipEffects.h"
#include "Services/Composition/MediaTools/ClipEffectsBaker.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace SelfTest {

namespace {

QString bakeNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Source and baked frames are both fetched through this call with the same size argument, so
// comparisons start from pictures sampled alike.
std::optional<QImage> bakedFrame(const QString& path, double seconds)
{
    return awaitValue([&] { return ClipAnalyzer::frame(path, seconds, 64); });
}

// Sums the absolute differences of three channels at three points along the middle line, nine
// terms in all. If each channel differs by 0.01 at each point, the result is 0.09. A real sum
// cannot be negative, so -1 clearly marks a missing frame or sample.
double frameDiff(const QString& shutter, const QString& crisp, double seconds)
{
    const std::optional<QImage> a = bakedFrame(shutter, seconds);
    const std::optional<QImage> b = bakedFrame(crisp, seconds);
    if (!a || !b)
        return -1;
    double sum = 0;
    for (const QPointF unit : {QPointF(0.25, 0.5), QPointF(0.5, 0.5), QPointF(0.75, 0.5)}) {
        const auto ca = ClipEffects::sampleColor(*a, unit);
        const auto cb = ClipEffects::sampleColor(*b, unit);
        if (!ca || !cb)
            return -1;
        for (int i = 0; i < 3; ++i)
            sum += std::abs((*ca)[i] - (*cb)[i]);
    }
    return sum;
}

// Mean brightness from 0 to 1, taken over 25 patches of 5 by 5 pixels spread across the picture.
// Red, green and blue count equally, without the usual luma weights; that is enough for comparing
// two bakes of the same clip.
double meanLuma(const QString& path, double seconds)
{
    const std::optional<QImage> frame = bakedFrame(path, seconds);
    if (!frame || frame->isNull())
        return -1;
    // Fixes the byte order to red, green, blue, alpha whatever the decoder delivered, which the
    // pointer reads below rely on.
    const QImage pixels = frame->convertToFormat(QImage::Format_RGBA8888);
    double total = 0;
    const double grid[] = {0.1, 0.3, 0.5, 0.7, 0.9};
    for (double gy : grid) {
        for (double gx : grid) {
            // Keeps the patch, two pixels to each side of its centre, inside the picture, which
            // must be at least 5 pixels wide and high for the limits to be in order. At a width of
            // 64, 0.1 gives centre 6 and columns 4 to 8.
            const int cx = std::clamp(int(gx * pixels.width()), 2, pixels.width() - 3);
            const int cy = std::clamp(int(gy * pixels.height()), 2, pixels.height() - 3);
            double r = 0, g = 0, b = 0;
            for (int y = cy - 2; y <= cy + 2; ++y) {
                for (int x = cx - 2; x <= cx + 2; ++x) {
                    const uchar* p = pixels.constScanLine(y) + 4 * x;
                    r += p[0];
                    g += p[1];
                    b += p[2];
                }
            }
            // Divides by 3 channels, 25 pixels and the top value 255. A white patch has 6375 per
            // channel, and 19125 / 3 / 25 / 255 = 1.
            total += (r + g + b) / 3 / 25 / 255;
        }
    }
    return total / 25;
}

}  // namespace

int runClipEffectBakes()
{
    const QString step = QStringLiteral("clip-effects bake end-to-end: ");
    const QString folder = privateFolder(QStringLiteral("QuintaraClipEffectsTest"));
    if (folder.isEmpty())
        return fail(step + QStringLiteral("the working folder could not be made"));
    const QDir in(folder);
    const QString clip = in.filePath(QStringLiteral("clip.mp4"));
    // For errors of the media calls: removes the working folder, then reports under the common
    // step name.
    const auto bakeFailure = [&](const QString& error) {
        removePrivateFolder(folder);
        return fail(step + error);
    };
    if (auto written = awaitValue([&] { return SampleMedia::synthesizeVideo(clip, 6.0); }); !written)
        return bakeFailure(written.error().description());
    const QString baked = in.filePath(QStringLiteral("baked.mp4"));
    const WhiteBalance warm{std::nullopt, std::nullopt, std::nullopt, 9500, 0};
    if (auto made = awaitValue([&] {
            return ClipEffectsBaker::bake(clip, 1, 3, warm, std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt,
                                          baked);
        });
        !made)
        return bakeFailure(made.error().description());

    const double bakedSeconds = awaitValue([&] { return ClipAnalyzer::duration(baked); });
    // Allows 0.2 seconds either way, because encoded length falls on whole frames: 2.9 passes, 3.3
    // does not.
    if (!check(std::abs(bakedSeconds - 3) < 0.2, QStringLiteral("bake keeps 1:1 timing (%1)").arg(bakeNumber(bakedSeconds))))
        return 1;
    const std::optional<QImage> bakedMoment = bakedFrame(baked, 0.5);
    // The bake starts 1 second into the clip, so its moment 0.5 is the clip's 1.5. Both must move
    // together if the start changes, or two different moments would be compared.
    const std::optional<QImage> sourceMoment = bakedFrame(clip, 1.5);
    const auto bakedColour = bakedMoment ? ClipEffects::sampleColor(*bakedMoment, {0.5, 0.5}) : std::nullopt;
    const auto sourceColour = sourceMoment ? ClipEffects::sampleColor(*sourceMoment, {0.5, 0.5}) : std::nullopt;
    // A shift of more than 0.02 in red or in blue is enough; green is not looked at, as warming
    // shows mainly at the two ends. A missing frame or sample fails the check.
    if (!check(bakedColour && sourceColour &&
                   (std::abs((*bakedColour)[0] - (*sourceColour)[0]) > 0.02 ||
                    std::abs((*bakedColour)[2] - (*sourceColour)[2]) > 0.02),
               QStringLiteral("strong warm target visibly shifts the baked pixels")))
        return 1;

    // The expected counts follow amount × rate × source fps / 30: 0.5 × 8 gives 4, and at 60 fps
    // 8. The last argument caps them, so 60 becomes 15. An open shutter above normal speed gets at
    // least 2, which lifts 0.25 × 2 = 0.5; at rate 1 the answer is 1 whatever the amount.
    if (!check(ClipEffects::shutterSamples(0.5, 8, 30, 15) == 4, QStringLiteral("180\u00b0 shutter at 8\u00d7 accumulates 4 real frames")) ||
        !check(ClipEffects::shutterSamples(0.5, 1, 30, 15) == 1,
               QStringLiteral("normal speed accumulates nothing \u2014 the envelope is automatic")) ||
        !check(ClipEffects::shutterSamples(1, 60, 30, 15) == 15, QStringLiteral("the memory cap bounds extreme rates")) ||
        !check(ClipEffects::shutterSamples(0.5, 8, 60, 15) == 8,
               QStringLiteral("60fps source doubles the frames one output frame spans")) ||
        !check(ClipEffects::shutterSamples(0, 8, 30, 15) == 1, QStringLiteral("shutter off \u2192 single frame")) ||
        !check(ClipEffects::shutterSamples(0.25, 2, 30, 15) == 2,
               QStringLiteral("an open shutter takes at least 2 frames \u2014 Subtle at low rate is never a silent no-op")) ||
        !check(ClipEffects::shutterSamples(2, 1, 60, 15) == 1,
               QStringLiteral("normal speed never accumulates, even at Extreme (the rate gates, not the amount)")))
        return 1;

    const QList<SpeedSection> sections{{1, 1}, {2, 8}};
    const ClipEffects::Window window{1, 4};
    // The time is a position in the clip, not in the window: 3.5 lies late in the window from 1 to
    // 4 and reads about 8, 1.1 lies near its start and reads about 1. The wide tolerances leave
    // room for a gradual change between sections.
    if (!check(std::abs(ClipEffects::localRate(3.5, std::nullopt, sections, window, 1) - 8) < 1.5,
               QStringLiteral("localRate reads the fast section's rate")) ||
        !check(std::abs(ClipEffects::localRate(1.1, std::nullopt, sections, window, 1) - 1) < 0.5,
               QStringLiteral("localRate is ~1 in the slow section")) ||
        !check(ClipEffects::localRate(2.5, std::nullopt, std::nullopt, std::nullopt, 1) == 1,
               QStringLiteral("no retime \u2192 rate 1")))
        return 1;

    const QString shutter = in.filePath(QStringLiteral("shutter.mp4"));
    const QString crisp = in.filePath(QStringLiteral("crisp.mp4"));
    // Same clip, range and sections for both files; only the amount differs, 0.5 against 0.
    for (const auto& [path, amount] : {std::pair{shutter, 0.5}, std::pair{crisp, 0.0}}) {
        if (auto made = awaitValue([&] {
                return ClipEffectsBaker::bake(clip, 1, 3, std::nullopt, std::nullopt, std::nullopt, amount,
                                              std::nullopt, sections, path);
            });
            !made)
            return bakeFailure(made.error().description());
    }
    // Bake times are clip times less 1, so 2.5 is 3.5 in the clip, within the fast section, and
    // 0.3 is 1.3, within the slow one.
    const double fast = frameDiff(shutter, crisp, 2.5);
    const double slow = frameDiff(shutter, crisp, 0.3);
    // The slow difference may reach a third of the fast one, but the limit never drops below 0.01,
    // which leaves room for encoder noise. With fast at 0.09 slow must stay under 0.03; with fast
    // at 0.02 the limit is 0.01. Testing slow for at least 0 rejects the -1 of an unreadable
    // frame.
    if (!check(fast > 0.01 && slow >= 0 && slow < std::max(fast / 3, 0.01),
               QStringLiteral("shutter bake ghosts the fast region and leaves normal speed crisp (fast %1 vs slow %2)")
                   .arg(bakeNumber(fast), bakeNumber(slow))))
        return 1;
    const double blurred = meanLuma(shutter, 2.5);
    const double sharp = meanLuma(crisp, 2.5);
    // Averaging frames should spread light, not lose it: with the crisp frame at 0.4, the blurred
    // one must exceed 0.34. The floor of 0.02 rules out a nearly black crisp frame, for which the
    // ratio would say little.
    if (!check(sharp > 0.02 && blurred > 0.85 * sharp,
               QStringLiteral("shutter accumulation keeps the light (blurred %1 vs crisp %2)")
                   .arg(bakeNumber(blurred), bakeNumber(sharp))))
        return 1;

    removePrivateFolder(folder);
    print(QStringLiteral("Clip-effects self-test passed."));
    return 0;
}

}  // namespace SelfTest
