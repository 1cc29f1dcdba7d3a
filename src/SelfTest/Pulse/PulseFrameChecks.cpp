/*
 * Checks how a still is split into shots, how the camera moves over them, and how grading and the
 * brand sting behave, all on images in memory and without rendering a film. The first entry point
 * feeds hand-written regions to the frame sampler and counts what comes back, then reads the
 * camera move of a lone wide shot for each motion mode. The second compares average colours before
 * and after grading, and tests the sting's length and picture. Both use the same flat grey image,
 * so any structure or tint in a result comes from the code under test.
 */
#include "SelfTest/Pulse/PulseSections.h"

#include "SelfTest/Pulse/PulseProbes.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Ririv/RirivFrames.h"
#include "Services/Composition/Ririv/RirivGrading.h"
#include "Services/Composition/Ririv/RirivSting.h"
#include "Services/Composition/Ririv/RirivTiming.h"
#include "Services/Reframer/Reframer.h"

#include <QColor>

#include <cmath>

namespace SelfTest::Pulse {

namespace {

// A new QImage has undefined pixels until it is filled, so the fill is what makes the averages
// taken from it meaningful.
QImage filled(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Built on the first call and kept for the whole process. Callers get a const reference to the one
// copy and must not rely on changing it.
const QImage& greyWall()
{
    static const QImage wall = filled(QSize(1600, 900), QColor::fromRgbF(0.5, 0.5, 0.5));
    return wall;
}

// The picture and the remaining arguments are fixed, so results differ only by regions, budget and
// motion. The budget counts the wide shot as well as the punches.
QList<RirivFrames::Frame> sampled(const QList<QRectF>& regions, qint64 maxFrames, RirivMotion::Mode mode, double travelPct,
                                  double punchPct)
{
    RirivMotion motion;
    motion.mode = mode;
    motion.travelPct = travelPct;
    motion.punchPct = punchPct;
    return RirivFrames::frames(greyWall(), regions, std::nullopt, 0.5625, maxFrames, 2400, motion);
}

// The floor of 0.001 keeps a zero zoom from dividing by zero. Callers put the closer end of the
// move first, so the expected result is above 1.
double zoomRatio(double over, double under)
{
    return over / std::max(0.001, under);
}

}  // namespace

int frameSampling()
{
    // Regions are fractions of the picture, as x, y, width and height. The three rich ones have
    // centres at about 0.17, 0.53 and 0.83 across, well apart. The two in sameFeature are centred
    // at about 0.48 and 0.51 and overlap heavily. The one in nearFrame covers 0.8 × 0.8 = 64% of
    // the picture.
    const QList<QRectF> rich{{0.08, 0.30, 0.18, 0.30}, {0.45, 0.55, 0.16, 0.25}, {0.75, 0.20, 0.15, 0.28}};
    const QList<QRectF> sameFeature{{0.40, 0.40, 0.16, 0.22}, {0.44, 0.42, 0.14, 0.20}};
    const QList<QRectF> nearFrame{{0.10, 0.10, 0.80, 0.80}};
    const QList<QRectF> blank;
    using Mode = RirivMotion::Mode;

    const qsizetype full = sampled(rich, 4, Mode::none, 0, 0).size();
    if (!check(full == 4, QStringLiteral("a rich shot fills the budget: wide + 3 distinct punches (got %1)").arg(full)))
        return 1;
    // Same three regions, but a budget of 2 leaves room for the wide and one punch.
    if (!check(sampled(rich, 2, Mode::none, 0, 0).size() == 2, QStringLiteral("the style's budget caps sampling (Glide: wide + 1 punch)")))
        return 1;
    if (!check(sampled(blank, 4, Mode::none, 0, 0).size() == 1, QStringLiteral("a blank wall yields just the wide — no dead-frame padding")))
        return 1;
    // The wide plus one punch for both regions; treating them as separate features would give 3.
    const qsizetype same = sampled(sameFeature, 4, Mode::none, 0, 0).size();
    if (!check(same == 2, QStringLiteral("same-feature regions collapse to one punch (got %1)").arg(same)))
        return 1;
    if (!check(sampled(nearFrame, 4, Mode::none, 0, 0).size() == 1, QStringLiteral("a near-frame region punches nothing")))
        return 1;
    const QList<QRectF> salient = Reframer::salientRegions(greyWall(), 4);
    // An empty list passes too, which matters on a flat wall that may have nothing to find. The
    // 0.001 slack on the far edges allows for rounding.
    const bool normalized = salient.size() <= 4 && std::ranges::all_of(salient, [](const QRectF& r) {
                                return r.left() >= 0 && r.top() >= 0 && r.right() <= 1.001 && r.bottom() <= 1.001;
                            });
    if (!check(normalized, QStringLiteral("salientRegions returns ≤ max normalized regions")))
        return 1;

    // With no regions and a budget of 1, the first frame is the wide, so its move shows the motion
    // mode alone. No frames gives an empty result, which makes the check that follows fail instead
    // of reading past the end.
    const auto firstMove = [&](Mode mode, double travel, double punch) -> std::optional<CameraMove> {
        const QList<RirivFrames::Frame> frames = sampled(blank, 1, mode, travel, punch);
        if (frames.isEmpty())
            return std::nullopt;
        return frames.first().move;
    };
    // A travel of 4 percent should end 1.04 times closer than it began; ratios strictly between
    // 1.028 and 1.052 pass.
    const std::optional<CameraMove> push = firstMove(Mode::push, 4, 0);
    if (!check(push && std::abs(zoomRatio(push->end.zoom, push->start.zoom) - 1.04) < 0.012 && push->easing == MoveEasing::linear,
               QStringLiteral("push motion: the wide travels the style's percent, LINEAR")))
        return 1;
    // The ratio is taken the other way round, start over end, because a punch begins close and
    // pulls back. A punch of 12 would be about 1.12, and just the lower limit of 1.09 is tested.
    const std::optional<CameraMove> punch = firstMove(Mode::punch, 0, 12);
    if (!check(punch && zoomRatio(punch->start.zoom, punch->end.zoom) > 1.09 && punch->easing == MoveEasing::pop,
               QStringLiteral("punch motion: enters popped, releases on the .pop curve")))
        return 1;
    const std::optional<CameraMove> none = firstMove(Mode::none, 0, 0);
    if (!check(none && none->start == none->end, QStringLiteral("none motion: a truly static wide")))
        return 1;
    const std::optional<CameraMove> kenBurns = firstMove(Mode::kenBurns, 6, 0);
    if (!check(kenBurns && kenBurns->easing == MoveEasing::smooth &&
                   std::abs(zoomRatio(kenBurns->end.zoom, kenBurns->start.zoom) - 1.06) < 0.015,
               QStringLiteral("kenBurns motion: eased travel at the style's percent")))
        return 1;
    // Start and end are equal because only the timing curve is examined. At 0.11, halfway to the
    // landing point of 0.22, steady movement would have covered 0.5, so more than 0.6 shows a fast
    // start. From 0.22 on, progress must be exactly 1.
    const CameraMove pop{{0.5, 0.5, 1.0}, {0.5, 0.5, 1.0}, MoveEasing::pop};
    if (!check(pop.easedProgress(0) == 0 && pop.easedProgress(0.11) > 0.6 && pop.easedProgress(0.22) == 1 && pop.easedProgress(0.8) == 1,
               QStringLiteral("pop easing: travel lands by 22% of the hold, then dead still")))
        return 1;
    return 0;
}

int gradingAndSting()
{
    RirivGrade warm;
    warm.warmth = 0.8;
    const Rgb graded = meanRGB(RirivGrading::graded(greyWall(), warm));
    const Rgb original = meanRGB(greyWall());
    // Takes the change in red minus blue, not its value after grading, so a tint already in the
    // source cancels out. If red ends at 0.53 and blue at 0.47 on the neutral wall, the lift is
    // 0.06.
    const double lift = (graded.red - graded.blue) - (original.red - original.blue);
    if (!check(lift > 0.01, QStringLiteral("warmth+ grades WARM: red rises over blue (got Δ%1)").arg(lift, 0, 'f', 3)))
        return 1;
    RirivGrade grey;
    grey.saturation = -1;
    const Rgb drained = meanRGB(RirivGrading::graded(filled(QSize(64, 64), QColor::fromRgbF(0.8, 0.2, 0.2)), grey));
    if (!check(std::abs(drained.red - drained.green) < 0.05 && std::abs(drained.green - drained.blue) < 0.05,
               QStringLiteral("saturation −1 fully desaturates (a red frame goes gray)")))
        return 1;
    // A frame of 200 × 300 must get tiles of at least 300 × 450, one and a half times each side,
    // which leaves 100 and 150 pixels for shifting the grain about.
    const QList<QImage> tiles = RirivGrading::grainTiles(QSizeF(200, 300), 2);
    if (!check(tiles.size() == 2 && tiles[0].width() >= 300 && tiles[0].height() >= 450,
               QStringLiteral("grain tiles oversize the frame so per-frame offsets never expose an edge")))
        return 1;

    // The sting's hold, at a readable tempo, a fast one and without a beat grid.
    if (!check(std::abs(RirivTiming::stingSeconds(2, 0.5) - 1.0) < 1e-9, QStringLiteral("sting holds 2 beats when 2 beats are readable")))
        return 1;
    // Two beats of 0.4 give only 0.8 seconds, so a third is added: 3 × 0.4 = 1.2. Two beats of 0.5
    // were enough in the check above, so the shortest accepted hold lies above 0.8 and no higher
    // than 1.0.
    if (!check(std::abs(RirivTiming::stingSeconds(2, 0.4) - 1.2) < 1e-9, QStringLiteral("sting stretches to 3 beats at fast tempos")))
        return 1;
    if (!check(std::abs(RirivTiming::stingSeconds(2, std::nullopt) - 1.4) < 1e-9, QStringLiteral("sting has a fixed hold with no beat grid")))
        return 1;

    const QImage sting = RirivSting::image(QStringLiteral("Sample Agent"), QStringLiteral("DM TO TOUR"), QImage(),
                                           RirivHitTreatment::slam, hitTheme(), QSizeF(540, 960));
    if (!check(!sting.isNull() && sting.width() == 540 && sting.height() == 960,
               QStringLiteral("brand sting composes full-frame in hit typography")))
        return 1;
    // A name of blanks counts as no name. With no second line and a null picture there is nothing
    // to draw, and the result is a null image, so callers must test for that before using it.
    const QImage blankSting =
        RirivSting::image(QStringLiteral("  "), std::nullopt, QImage(), RirivHitTreatment::slam, hitTheme(), QSizeF(540, 960));
    if (!check(blankSting.isNull(), QStringLiteral("nothing to brand with → no sting (the montage just ends)")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Pulse
