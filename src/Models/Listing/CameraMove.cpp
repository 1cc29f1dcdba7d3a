/*
 * Turns a crop move over a still into a pixel window: clip time is eased into progress, progress
 * blends the start and end crops, and sourceRect places the blend in the photo. The rest reads and
 * writes moves as JSON, hashes them, and names a symbol for the strongest direction of travel. No
 * state is kept between calls, so frames can be asked for in any order.
 */
#include "Models/Listing/CameraMove.h"

#include <QHash>

#include <cmath>

namespace {

// NaN and anything below 0 count as 0, anything above 1 as 1.
double clampUnit(double v)
{
    // Every comparison with NaN is false, so the negated test catches NaN as well; v <= 0 would
    // let it through.
    if (!(v > 0))
        return 0;
    return v > 1 ? 1 : v;
}

double smoothstep(double u)
{
    return u * u * (3 - 2 * u);
}

}  // namespace

std::expected<CameraKeyframe, JsonError> CameraKeyframe::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    CameraKeyframe k;
    // The keys must stay the ones toJson writes, or a saved crop cannot be read back.
    r.required(QStringLiteral("cx"), k.cx);
    r.required(QStringLiteral("cy"), k.cy);
    r.required(QStringLiteral("zoom"), k.zoom);
    return r.finish(std::move(k));
}

QJsonObject toJson(const CameraKeyframe& k)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("cx"), k.cx);
    Json::put(o, QStringLiteral("cy"), k.cy);
    Json::put(o, QStringLiteral("zoom"), k.zoom);
    return o;
}

size_t qHash(const CameraKeyframe& k, size_t seed)
{
    return qHashMulti(seed, k.cx, k.cy, k.zoom);
}

double CameraMove::easedProgress(double t) const
{
    t = clampUnit(t);
    switch (easing) {
    case MoveEasing::smooth: return smoothstep(t);
    // The travel is squeezed into the first 70% of the clip, then the crop holds: t = 0.35 gives
    // smoothstep(0.5) = 0.5, and t = 0.8 gives 1.
    case MoveEasing::settle: return t < 0.7 ? smoothstep(t / 0.7) : 1.0;
    case MoveEasing::linear: return t;
    case MoveEasing::pop: {
        if (t >= 0.22)
            return 1.0;
        // Starts fast and brakes into the end: at t = 0.11, c is 0.5 and progress is already 0.75.
        const double c = 1 - t / 0.22;
        return 1 - c * c;
    }
    }
    return t;
}

CameraKeyframe CameraMove::keyframe(double t) const
{
    // std::lerp gives start and end exactly at progress 0 and 1.
    const double p = easedProgress(t);
    return CameraKeyframe{std::lerp(start.cx, end.cx, p), std::lerp(start.cy, end.cy, p),
                          std::lerp(start.zoom, end.zoom, p)};
}

QRectF CameraMove::sourceRect(const QSizeF& imageSize, const CameraKeyframe& k, double targetAspect)
{
    const double W = imageSize.width();
    const double H = imageSize.height();
    const QRectF whole(QPointF(0, 0), imageSize);
    if (!(W > 0 && H > 0 && std::isfinite(W) && std::isfinite(H)))
        return whole;
    if (!(targetAspect > 0 && std::isfinite(targetAspect)))
        return whole;

    // The largest window of the target aspect that fits. A 4000×3000 photo at 16:9 keeps its full
    // width and gets a height of 2250; at 9:16 the height is the limit and the width becomes
    // 1687.5.
    double baseW = W;
    double baseH = W / targetAspect;
    if (targetAspect < W / H) {
        baseW = H * targetAspect;
        baseH = H;
    }
    // A zoom below 1 would make the window larger than the base crop, so it is raised to 1. NaN
    // needs its own test because std::max would hand it back.
    const double z = std::isnan(k.zoom) ? 1.0 : std::max(k.zoom, 1.0);
    const double w = baseW / z;
    const double h = baseH / z;
    // The centre scales the slack, not the photo: with W = 4000 and w = 2000, cx = 1 puts the left
    // edge at 2000, so the window ends exactly at the photo's right edge.
    return QRectF((W - w) * clampUnit(k.cx), (H - h) * clampUnit(k.cy), w, h);
}

QString CameraMove::directionGlyph() const
{
    const double dz = end.zoom - start.zoom;
    const double dx = end.cx - start.cx;
    const double dy = end.cy - start.cy;
    const double az = std::abs(dz), ax = std::abs(dx), ay = std::abs(dy);
    // Zoom wins ties against travel, and sideways travel wins ties against vertical. A zoom change
    // of 0.12 with cx moving 0.2 still shows an arrow.
    if (az > 0.01 && az >= ax && az >= ay)
        return dz > 0 ? QStringLiteral("plus.magnifyingglass") : QStringLiteral("minus.magnifyingglass");
    if (ax > 0.005 && ax >= ay)
        return dx > 0 ? QStringLiteral("arrow.right") : QStringLiteral("arrow.left");
    if (ay <= 0.005)
        return QStringLiteral("viewfinder");
    return dy > 0 ? QStringLiteral("arrow.down") : QStringLiteral("arrow.up");
}

std::expected<CameraMove, JsonError> CameraMove::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    CameraMove m;
    r.required(QStringLiteral("start"), m.start);
    r.required(QStringLiteral("end"), m.end);
    r.required(QStringLiteral("easing"), m.easing);
    return r.finish(std::move(m));
}

QJsonObject toJson(const CameraMove& m)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("start"), m.start);
    Json::put(o, QStringLiteral("end"), m.end);
    Json::put(o, QStringLiteral("easing"), m.easing);
    return o;
}

size_t qHash(const CameraMove& m, size_t seed)
{
    return qHashMulti(seed, m.start, m.end, int(m.easing));
}
