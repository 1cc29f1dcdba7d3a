#pragma once

#include "Platform/Media/MediaCompositionTime.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QTransform>

#include <memory>

class MediaDrawnSource;

// A film described by reference to its sources, to be rendered frame by frame: video tracks of
// time-ranged segments, each playing a stretch of a source file retimed linearly onto the film,
// and instructions that say over which film ranges which tracks show, how each is placed
// (transform) and how opaque it is. Plain values: building one touches no file.

// One stretch of a source laid on a track: `source` (ticks of the source) plays over
// `target` (ticks of the film), sped up or slowed down evenly to fit.
struct MediaCompositionSegment {
    QString path;
    MediaTimeRange source;
    MediaTimeRange target;
    // The pixel space the layer transforms address: the source's stored frame (before its
    // display rotation). Decoded pictures of another size are scaled to it first.
    QSize frameSize;
    // When set, the pictures are drawn by it instead of decoded from `path`, which then only
    // names the segment.
    std::shared_ptr<const MediaDrawnSource> drawn;
    // Bits of each stored sample, and a decoded picture's bytes where known (0: counted from the
    // size and bits at 4:2:0), for what its decoder holds.
    int bitDepth = 8;
    qint64 pictureBytes = 0;

    // The source time, in seconds, shown at film tick `tick`.
    double sourceSecondsAt(qint64 tick) const;

    bool operator==(const MediaCompositionSegment&) const = default;
};

// Segments in film order, never overlapping.
struct MediaCompositionTrack {
    QList<MediaCompositionSegment> segments;

    // Where the last segment ends (0 when empty).
    qint64 end() const { return segments.isEmpty() ? 0 : segments.last().target.end(); }
    // The segment showing at `tick`, or null in a gap.
    const MediaCompositionSegment* segmentAt(qint64 tick) const;

    bool operator==(const MediaCompositionTrack&) const = default;
};

// A value held, or moved linearly from `from` to `to` over `range`. A held value is a ramp of
// no duration.
template <class T>
struct MediaRamp {
    T from{};
    T to{};
    MediaTimeRange range;

    bool operator==(const MediaRamp&) const = default;
};

// How one track shows within an instruction. Before its first ramp a property has the ramp's
// first value, between ramps the last value reached, after the last ramp that ramp's end.
struct MediaLayerInstruction {
    int track = 0;
    QList<MediaRamp<QTransform>> transforms;  // empty: identity; maps the segment's frame into the render area
    QList<MediaRamp<double>> opacities;       // empty: fully opaque

    QTransform transformAt(qint64 tick) const;
    double opacityAt(qint64 tick) const;

    // Sets a fixed value from `tick` on.
    void setTransform(const QTransform& transform, qint64 tick);
    void setOpacity(double opacity, qint64 tick);
    void setTransformRamp(const QTransform& from, const QTransform& to, MediaTimeRange range);
    void setOpacityRamp(double from, double to, MediaTimeRange range);

    bool operator==(const MediaLayerInstruction&) const = default;
};

// What shows over one range of the film; the first layer is drawn on top. Where no layer
// covers a pixel the film is black.
struct MediaCompositionInstruction {
    MediaTimeRange range;
    QList<MediaLayerInstruction> layers;

    bool operator==(const MediaCompositionInstruction&) const = default;
};

struct MediaComposition {
    QList<MediaCompositionTrack> tracks;
    QList<MediaCompositionInstruction> instructions;
    QSize renderSize;
    int frameRate = 30;

    // The film's length: where its longest track ends.
    qint64 durationTicks() const;
    // The instruction in force at `tick`, or null (a black frame).
    const MediaCompositionInstruction* instructionAt(qint64 tick) const;
    // The frames a render writes: the length on the frame grid, rounded to the nearest frame,
    // at least one for a film of any length.
    qint64 frameCount() const;

    bool operator==(const MediaComposition&) const = default;
};

namespace Media {

// Component by component, at `fraction` 0…1 of the way.
QTransform interpolate(const QTransform& from, const QTransform& to, double fraction);

}  // namespace Media
