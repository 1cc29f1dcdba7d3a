/*
 * Cuts the film into consecutive instructions, one pass per clip: first the stretch where the clip
 * is alone, then its transition into the next clip. Both take their framing from the same pan
 * progress, so a pan continues unbroken where one instruction ends and the next begins.
 */
#include "Services/Composition/Compositor/ClipInstructions.h"

#include <algorithm>

namespace ClipInstructions {

namespace {

// Share of the pan done at a film tick; the clamp to 1 holds the end framing through a freeze
// tail.
double progress(const PlacedClip& clip, qint64 tick)
{
    if (clip.motionRange.duration <= 0)
        return 0;
    return std::clamp(double(tick - clip.motionRange.start) / double(clip.motionRange.duration), 0.0, 1.0);
}

}  // namespace

MediaLayerInstruction layerInstruction(const PlacedClip& clip, MediaTimeRange range)
{
    MediaLayerInstruction layer;
    layer.track = clip.track;
    if (clip.startTransform == clip.endTransform) {
        layer.setTransform(clip.startTransform, 0);
        return layer;
    }
    layer.setTransformRamp(Media::interpolate(clip.startTransform, clip.endTransform, progress(clip, range.start)),
                           Media::interpolate(clip.startTransform, clip.endTransform, progress(clip, range.end())),
                           range);
    return layer;
}

QList<MediaCompositionInstruction> instructions(const QList<PlacedClip>& placed, qint64 fade, TransitionStyle style)
{
    QList<MediaCompositionInstruction> list;
    const bool overlap = style != TransitionStyle::cut && fade > 0;
    const qsizetype n = placed.size();
    for (qsizetype i = 0; i < n; ++i) {
        const PlacedClip& clip = placed[i];
        const bool last = i == n - 1;
        // With a fade of 30 and clips at 0–100 and 70–170, the solos are 0–70 and 100–170 and the
        // transition is 70–100.
        const qint64 soloStart = clip.timeRange.start + (i > 0 && overlap ? fade : 0);
        const qint64 soloEnd = (!overlap || last) ? clip.timeRange.end() : placed[i + 1].timeRange.start;
        if (soloEnd > soloStart) {
            const MediaTimeRange solo{soloStart, soloEnd - soloStart};
            list.append({solo, {layerInstruction(clip, solo)}});
        }
        if (!overlap || last)
            continue;

        const MediaTimeRange transition{placed[i + 1].timeRange.start, fade};
        MediaLayerInstruction outgoing = layerInstruction(clip, transition);
        MediaLayerInstruction incoming = layerInstruction(placed[i + 1], transition);
        if (style == TransitionStyle::dipToBlack) {
            // A fade of 31 gives 15 ticks out and 16 in, so an odd tick is not lost.
            const qint64 half = fade / 2;
            outgoing.setOpacityRamp(1, 0, {transition.start, half});
            incoming.setOpacity(0, transition.start);
            incoming.setOpacityRamp(0, 1, {transition.start + half, fade - half});
        } else {
            // The incoming clip gets no ramp: it is uncovered as the clip above it fades.
            outgoing.setOpacityRamp(1, 0, transition);
        }
        list.append({transition, {outgoing, incoming}});
    }
    return list;
}

}  // namespace ClipInstructions
