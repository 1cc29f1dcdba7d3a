/*
 * Turns one still into a run of crops with camera moves, first as pure geometry and then as
 * pixels. `cuts` works in unit coordinates, asks `Geometry` for a start and an end window in
 * pixels, and hands both to `cut`, which joins them into one whole-pixel crop and a move inside
 * it. `cropped` later applies such a plan to a decoded picture, even one of another size, and
 * `frames` does both steps in one call. Nothing is shared between calls, so a plan can be made
 * from the still's size alone.
 */
#include "Services/Composition/Ririv/RirivFrames.h"

#include "Services/Composition/ClipPlanning/CropKeyframe.h"

#include <algorithm>
#include <cmath>

namespace RirivFrames {

namespace {

// A frame's window may not close in further than this on a region, nor stop short of this.
constexpr double kMostRegionZoom = 1.55;
constexpr double kLeastRegionZoom = 1.18;
// Caps the start of a punch: a region zoom of 1.55 with a 12 percent punch would give 1.736 and is
// held to 1.7.
constexpr double kMostPunchZoom = 1.7;
constexpr double kRegionPadding = 1.35;
// Keeps the divisors in `holdingZoom` above zero when a region has no width or height.
constexpr double kSmallestPaddedSide = 0.02;
// Regions this close (in unit coordinates) to an earlier region frame show nothing new.
constexpr double kDistinctCentres = 0.16;
// A region covering this share of the still is the still itself.
constexpr double kLargestRegionArea = 0.5;

struct Geometry {
    double W = 0;
    double H = 0;
    double I = 1;  // the still's aspect
    double A = 1;  // the film's aspect

    // The window of the film's aspect at zoom z (at least the widest one that fits) centred on
    // (x, y) in unit coordinates, as a pixel rectangle kept inside the still.
    QRectF window(double z, double x, double y) const
    {
        double w = 0;
        double h = 0;
        if (A >= I) {
            w = 1 / z;
            h = I / (A * z);
        } else {
            // A 3000 × 2000 still (I = 1.5) for a 9:16 film (A = 0.5625) at zoom 1 gives w = 0.375
            // and h = 1, a window of 1125 × 2000 pixels.
            w = A / (I * z);
            h = 1 / z;
        }
        double x0 = x - w / 2;
        // A window near an edge slides inward rather than shrinking, so its aspect holds. This
        // relies on z being at least 1, which keeps w and h within 1.
        if (x0 <= 0)
            x0 = 0;
        if (x0 > 1 - w)
            x0 = 1 - w;
        double y0 = y - h / 2;
        if (y0 <= 0)
            y0 = 0;
        if (y0 > 1 - h)
            y0 = 1 - h;
        return QRectF(x0 * W, y0 * H, w * W, h * H);
    }

    // The closest zoom whose window still holds a region padded to (wr, hr).
    double holdingZoom(double wr, double hr) const
    {
        // The tighter side decides: with A = 0.5625 and I = 1.5, a padded region of 0.27 × 0.54
        // allows 1.39 by width and 1.85 by height, so 1.39.
        return A < I ? std::min(A / (I * wr), 1 / hr) : std::min(1 / wr, I / (A * hr));
    }
};

QPointF centreOf(const QRectF& unit) { return unit.center(); }

}  // namespace

std::optional<Cut> cut(QSize stillSize, const QRectF& start, const QRectF& end, MoveEasing easing)
{
    // Written as a negated test so that NaN sides are refused too.
    if (!(start.width() > 0 && start.height() > 0 && end.width() > 0 && end.height() > 0) || stillSize.isEmpty())
        return std::nullopt;
    const double W = stillSize.width();
    const double H = stillSize.height();
    QRectF r = start.united(end);
    const double a = start.width() / start.height();
    if (a < r.width() / r.height()) {
        const double height = r.width() / a;
        // The old height must be read before the top moves, because setTop keeps the bottom edge
        // and so changes the height. Half the growth goes above, half below.
        r.setTop(r.top() - (height - r.height()) / 2);
        r.setHeight(height);
    } else {
        const double width = a * r.height();
        r.setLeft(r.left() - (width - r.width()) / 2);
        r.setWidth(width);
    }
    // Size is limited before position, so the upper bounds W - width and H - height cannot be
    // negative.
    const double width = std::min(r.width(), W);
    const double height = std::min(r.height(), H);
    const double left = std::min(std::max(r.left(), 0.0), W - width);
    const double top = std::min(std::max(r.top(), 0.0), H - height);
    const int x0 = std::max(0, int(std::floor(left)));
    const int y0 = std::max(0, int(std::floor(top)));
    const int x1 = std::min(stillSize.width(), int(std::ceil(left + width)));
    const int y1 = std::min(stillSize.height(), int(std::ceil(top + height)));
    if (x1 <= x0 || y1 <= y0)
        return std::nullopt;
    Cut made;
    made.crop = QRect(x0, y0, x1 - x0, y1 - y0);
    // Both keyframes are measured against the rounded crop, so the rounding does not shift the
    // windows on the still.
    made.move = CameraMove{CropKeyframe::keyframe(QRectF(made.crop), start),
                           CropKeyframe::keyframe(QRectF(made.crop), end), easing};
    return made;
}

QList<Cut> cuts(QSize stillSize, const QList<QRectF>& regions, std::optional<double> overrideX, double targetAspect,
                qint64 maxFrames, const RirivMotion& motion)
{
    QList<Cut> made;
    if (stillSize.isEmpty() || !(targetAspect > 0) || !std::isfinite(targetAspect))
        return made;
    Geometry g;
    g.W = stillSize.width();
    g.H = stillSize.height();
    g.I = g.W / g.H;
    g.A = targetAspect;
    const double travel = 1 + std::max(motion.travelPct, 0.0) / 100;
    const double punch = 1 + std::max(motion.punchPct, 0.0) / 100;

    const std::optional<QPointF> first = regions.isEmpty() ? std::nullopt : std::optional(centreOf(regions.front()));
    // The override replaces the horizontal centre alone; the height still follows the best region.
    const double x = overrideX ? *overrideX : first ? first->x() : 0.5;
    const double y = first ? first->y() : 0.5;
    std::optional<Cut> opening;
    switch (motion.mode) {
    case RirivMotion::Mode::none:
        opening = cut(stillSize, g.window(1, x, y), g.window(1, x, y), MoveEasing::linear);
        break;
    case RirivMotion::Mode::push:
        opening = cut(stillSize, g.window(1, x, y), g.window(travel, x, y), MoveEasing::linear);
        break;
    case RirivMotion::Mode::punch:
        opening = cut(stillSize, g.window(punch, x, y), g.window(1, x, y), MoveEasing::pop);
        break;
    case RirivMotion::Mode::kenBurns:
        opening = cut(stillSize, g.window(1, x, y), g.window(travel, x, std::min(y + 0.03, 1.0)), MoveEasing::smooth);
        break;
    }
    if (opening)
        made.append(*opening);

    QList<QPointF> centres;
    for (const QRectF& region : regions) {
        // Without a positive limit the loop ends at the first frame made, so a region can still
        // supply one if the opening failed.
        if (maxFrames > 0 ? made.size() >= maxFrames : !made.isEmpty())
            break;
        if (region.width() * region.height() >= kLargestRegionArea)
            continue;
        const double wr = std::max(kRegionPadding * region.width(), kSmallestPaddedSide);
        const double hr = std::max(kRegionPadding * region.height(), kSmallestPaddedSide);
        // A padded width of 0.4 in the example above gives 0.94, below the least zoom, so that
        // region is skipped; a tiny one is capped at 1.55.
        double z = g.holdingZoom(wr, hr);
        if (z > kMostRegionZoom)
            z = kMostRegionZoom;
        else if (!(z >= kLeastRegionZoom))
            continue;
        const QPointF c = centreOf(region);
        // Compared with earlier region frames, not with the opening, so the best region may get a
        // closer view as well. Centres (0.3, 0.5) and (0.4, 0.6) lie 0.141 apart and count as one.
        const bool seen = std::ranges::any_of(centres, [&](const QPointF& other) {
            return std::hypot(c.x() - other.x(), c.y() - other.y()) < kDistinctCentres;
        });
        if (seen)
            continue;
        // A punch starts closer and settles back to z; the other modes ease in, for instance from
        // 1.316 to 1.4.
        const std::optional<Cut> closer =
            motion.mode == RirivMotion::Mode::punch
                ? cut(stillSize, g.window(std::min(punch * z, kMostPunchZoom), c.x(), c.y()), g.window(z, c.x(), c.y()),
                      MoveEasing::pop)
                : cut(stillSize, g.window(std::max(0.94 * z, 1.0), c.x(), c.y()), g.window(z, c.x(), c.y()),
                      MoveEasing::smooth);
        if (!closer)
            continue;
        made.append(*closer);
        // Noted after the crop succeeded, so a failed region does not block its neighbours.
        centres.append(c);
    }
    return made;
}

QImage downscaled(const QImage& image, int maxHeight)
{
    if (image.isNull() || maxHeight <= 0 || image.height() <= maxHeight)
        return image;
    // A very narrow strip could round to width 0, hence the minimum of 1.
    const int width = std::max(1, int(std::lround(double(image.width()) * maxHeight / image.height())));
    const QImage drawn = image.scaled(width, maxHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return drawn.isNull() ? image : drawn;
}

QImage cropped(const QImage& image, const Cut& cut, QSize plannedSize, int decodeMaxHeight)
{
    if (image.isNull() || plannedSize.isEmpty())
        return {};
    QRect area = cut.crop;
    if (image.size() != plannedSize) {
        const double sx = double(image.width()) / plannedSize.width();
        const double sy = double(image.height()) / plannedSize.height();
        // Rounds outward, which can pass the picture's edge; the intersection that follows trims
        // it.
        area = QRectF(area.x() * sx, area.y() * sy, area.width() * sx, area.height() * sy).toAlignedRect();
    }
    area &= image.rect();
    if (area.isEmpty())
        return {};
    return downscaled(image.copy(area), decodeMaxHeight);
}

QList<Frame> frames(const QImage& image, const QList<QRectF>& regions, std::optional<double> overrideX,
                    double targetAspect, qint64 maxFrames, int decodeMaxHeight, const RirivMotion& motion)
{
    QList<Frame> made;
    // The plan uses this image's own size, so `cropped` has nothing to rescale.
    for (const Cut& planned : cuts(image.size(), regions, overrideX, targetAspect, maxFrames, motion)) {
        QImage crop = cropped(image, planned, image.size(), decodeMaxHeight);
        if (!crop.isNull())
            made.append(Frame{std::move(crop), planned.move});
    }
    return made;
}

}  // namespace RirivFrames
