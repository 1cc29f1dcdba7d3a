/*
 * Answers what a film shows at a given tick: the instruction in force, a track's segment and the
 * source second it plays, and a layer's transform and opacity. The layer setters store values as
 * ramps through addRamp, and valueAt relies on the start order it keeps, so ramps put straight
 * into the public lists must keep it too.
 */
#include "Platform/Media/MediaComposition.h"

#include <algorithm>

namespace {

double lerp(double from, double to, double fraction)
{
    return from + (to - from) * fraction;
}

template <class T, class Mix>
T valueAt(const QList<MediaRamp<T>>& ramps, qint64 tick, const T& none, Mix mix)
{
    if (ramps.isEmpty())
        return none;
    const MediaRamp<T>* current = nullptr;
    for (const MediaRamp<T>& ramp : ramps) {
        if (ramp.range.start > tick)
            break;
        current = &ramp;
    }
    if (!current)
        return ramps.first().from;
    // The duration test also keeps the division below from a zero divisor.
    if (current->range.duration <= 0 || tick >= current->range.end())
        return current->to;
    return mix(current->from, current->to, double(tick - current->range.start) / double(current->range.duration));
}

template <class T>
void addRamp(QList<MediaRamp<T>>& ramps, MediaRamp<T> ramp)
{
    // Kept in start order, so evaluation can walk them once.
    const auto at = std::upper_bound(ramps.begin(), ramps.end(), ramp.range.start,
                                     [](qint64 start, const MediaRamp<T>& r) { return start < r.range.start; });
    // Goes after ramps of equal start, so the value set last wins in valueAt.
    ramps.insert(at, std::move(ramp));
}

}  // namespace

double MediaCompositionSegment::sourceSecondsAt(qint64 tick) const
{
    if (target.duration <= 0)
        return source.startSeconds();
    const double fraction = double(tick - target.start) / double(target.duration);
    // Clamped, so ticks outside the target give the source range's start or end.
    return source.startSeconds() + std::clamp(fraction, 0.0, 1.0) * source.durationSeconds();
}

// The result points into `segments`, so it must not outlive a change to that list.
const MediaCompositionSegment* MediaCompositionTrack::segmentAt(qint64 tick) const
{
    for (const MediaCompositionSegment& segment : segments)
        if (segment.target.contains(tick))
            return &segment;
    return nullptr;
}

QTransform MediaLayerInstruction::transformAt(qint64 tick) const
{
    return valueAt(transforms, tick, QTransform(), Media::interpolate);
}

double MediaLayerInstruction::opacityAt(qint64 tick) const
{
    // Clamped after mixing: a ramp from 0 to 2 is fully opaque from halfway on.
    return std::clamp(valueAt(opacities, tick, 1.0, lerp), 0.0, 1.0);
}

void MediaLayerInstruction::setTransform(const QTransform& transform, qint64 tick)
{
    addRamp(transforms, {transform, transform, {tick, 0}});
}

void MediaLayerInstruction::setOpacity(double opacity, qint64 tick)
{
    addRamp(opacities, {opacity, opacity, {tick, 0}});
}

void MediaLayerInstruction::setTransformRamp(const QTransform& from, const QTransform& to, MediaTimeRange range)
{
    addRamp(transforms, {from, to, range});
}

void MediaLayerInstruction::setOpacityRamp(double from, double to, MediaTimeRange range)
{
    addRamp(opacities, {from, to, range});
}

qint64 MediaComposition::durationTicks() const
{
    qint64 end = 0;
    for (const MediaCompositionTrack& track : tracks)
        end = std::max(end, track.end());
    return end;
}

const MediaCompositionInstruction* MediaComposition::instructionAt(qint64 tick) const
{
    for (const MediaCompositionInstruction& instruction : instructions)
        if (instruction.range.contains(tick))
            return &instruction;
    return nullptr;
}

qint64 MediaComposition::frameCount() const
{
    const qint64 ticks = durationTicks();
    if (ticks <= 0 || frameRate < 1)
        return 0;
    // Half a frame is added before the truncating division: 2.5 frames' worth of ticks gives 3,
    // 2.4 gives 2.
    const qint64 frames = (ticks * frameRate * 2 + MediaTimeRange::ticksPerSecond) / (2 * MediaTimeRange::ticksPerSecond);
    return std::max<qint64>(frames, 1);
}

namespace Media {

// Entries mix independently, so this does not rotate: halfway from identity to a half turn, m11
// and m22 are both 0.
QTransform interpolate(const QTransform& from, const QTransform& to, double fraction)
{
    return QTransform(lerp(from.m11(), to.m11(), fraction), lerp(from.m12(), to.m12(), fraction),
                      lerp(from.m13(), to.m13(), fraction), lerp(from.m21(), to.m21(), fraction),
                      lerp(from.m22(), to.m22(), fraction), lerp(from.m23(), to.m23(), fraction),
                      lerp(from.m31(), to.m31(), fraction), lerp(from.m32(), to.m32(), fraction),
                      lerp(from.m33(), to.m33(), fraction));
}

}  // namespace Media
