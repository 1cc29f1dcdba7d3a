#pragma once

#include "Platform/Media/MediaCompositionPlanes.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <mutex>
#include <optional>

class QPainter;

// Draws single frames of a timeline the way a writer is set up to: what `draw` needs of the
// timeline (its caption spans) is worked out once on construction. `draw` may run on several
// threads at once for different times.
class FrameDrawer {
public:
    // Both are kept by reference and must outlive the drawer.
    FrameDrawer(const KenBurnsVideoWriter& look, const RenderTimeline& timeline);

    // Paints the whole frame at `time` seconds; `frame` is an ARGB32 premultiplied image of the
    // writer's render size.
    void draw(double time, QImage& frame) const;
    // The frame at `time` made on its stills' planes (of the writer's render size), as `draw`
    // would paint it up to rounding, when it shows nothing but opaque stills moving, zooming and
    // crossfading (over black), or opaque cards blending with them: no card alone, caption,
    // flash, grain or bars. None otherwise, or when a still cannot be decoded, and the frame is to
    // be drawn.
    std::optional<MediaVideoFrame> onPlanes(double time, const MediaCompositionPlanes& planes) const;
    // The frame at `time` as its one card's own picture, when the card fills it alone at full
    // strength with nothing drawn over it: `draw` would only copy that picture onto black, which
    // is the picture itself. Null otherwise, and the frame is to be drawn.
    QImage cardAlone(double time) const;

    // About what the frame at `time` holds while it is made and waits for the encoder, by the road
    // it takes: its converted picture, the pictures of the cards in it with their backgrounds, and
    // when drawn its canvas. Asked before the frame is made, so it neither decodes nor draws.
    qint64 heldBytes(double time) const;

    // Where a still of `imageSize` is drawn for camera-move keyframe `keyframe` so that its
    // window fills a frame of `frameSize`: Qt coordinates (origin top-left).
    static QRectF stillRect(QSizeF imageSize, const CameraKeyframe& keyframe, QSizeF frameSize);

private:
    bool coversFrame(const QList<RenderTimeline::Visible>& visible) const;
    bool drawsOverStills(double time, QSizeF size) const;
    void drawSegments(QPainter& painter, const QList<RenderTimeline::Visible>& shown, double time, QSizeF size) const;
    void drawGrain(QImage& frame, double time) const;
    void drawLetterbox(QPainter& painter, QSizeF size) const;
    void drawOverlay(QPainter& painter, const RenderTimeline::OverlaySpan& span, double time, QSizeF size) const;
    void drawFloatingIntro(QPainter& painter, double time, QSizeF size) const;
    void drawSpokenCaptions(QPainter& painter, double time, QSizeF size) const;
    void drawPersistentCaption(QPainter& painter, QSizeF size) const;

    const KenBurnsVideoWriter& m_look;
    const RenderTimeline& m_timeline;
    QList<RenderTimeline::OverlaySpan> m_spans;
    // The pictures drawn every frame, in formats Qt blends without converting (implicitly shared
    // with the writer's and the timeline's when they already are). Stills by segment index, null
    // for frame-source segments.
    QList<QImage> m_stills;
    QList<RenderedTextSpan> m_spoken;
    QList<QImage> m_grainTiles;
    QImage m_persistentCaption;
    QImage m_blurredSample;
    // The floating intro's lines are typeset text, which Qt lets one thread draw at a time.
    std::unique_ptr<std::mutex> m_introLock = std::make_unique<std::mutex>();
};
