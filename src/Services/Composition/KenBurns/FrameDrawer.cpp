/*
 * Makes single video frames from a timeline of stills and cards, with grain, bars and captions
 * over them. The constructor converts the pictures once; after that each frame depends on its time
 * alone. A frame can be made on the stills' planes (onPlanes), taken as a card's own picture
 * (cardAlone) or painted in full (draw). The first two give up as soon as drawsOverStills finds a
 * layer above the segments, and the caller then falls back to draw. heldBytes foretells which road
 * a frame will take from the same tests, so a change to one of them has to be carried through the
 * others.
 */
#include "Services/Composition/KenBurns/FrameDrawer.h"

#include "Platform/FrameBudget.h"
#include "Services/Composition/Cards/CaptionPlacement.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/DisclaimerRenderer.h"
#include "Services/Composition/KenBurns/FrameBlend.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Qt blends these two straight from memory; any other format would be converted pixel by
// pixel on every frame that draws it.
QImage drawable(const QImage& image)
{
    // A null image passes through as it is, so callers can go on testing isNull() after the
    // conversion.
    if (image.isNull() || image.format() == QImage::Format_ARGB32_Premultiplied
        || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

// A caption's opacity at `time` within start…end: linear fades of `fade` seconds at both ends.
double spanAlpha(double time, double start, double end, double fade)
{
    // Callers cap `fade` at half the span, so the two ramps meet without overlapping: a span of
    // 0.2 s gets a fade of 0.1 s and reaches 1 just at its middle. At `start` itself the result is
    // 0.
    if (time < start + fade)
        return (time - start) / fade;
    if (time > end - fade)
        return (end - time) / fade;
    return 1;
}

QRectF scaledAboutCentre(const QRectF& rect, double factor)
{
    // Scaling about the centre makes a caption swell in place; scaling the rectangle from its
    // corner would shift it sideways as well.
    const QPointF centre = rect.center();
    const QSizeF size = rect.size() * factor;
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

// How a scene caption without word-by-word animation pops in: past full size, then back.
double scenePop(double dt)
{
    // Runs from 0.82 at 0 s to 1.06 at 0.14 s, then down to 1 at 0.3 s; at 0.22 s, halfway through
    // the second leg, it is 1.03. The legs meet at the same value, so the size does not jump.
    if (dt < 0.14)
        return 0.82 + (dt / 0.14) * 0.24;
    if (dt < 0.3)
        return 1.06 - ((dt - 0.14) / 0.16) * 0.06;
    return 1;
}

// A card's picture of the frame's size as an opaque image, or null when any of it lets what is
// under it show through: such a card is drawn over the still, not laid over it on planes.
QImage opaque(QImage picture, QSize size)
{
    // The size has to match exactly, because the planes road lays the card over the whole frame
    // without scaling it.
    if (picture.size() != size)
        return {};
    if (picture.format() == QImage::Format_RGB32)
        return picture;
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        // ANDing all pixels of a row leaves an alpha of 255 just when every pixel has it: one
        // pixel of 254 clears the lowest bit. One test per row is then enough, and a see-through
        // card is given up at the first such row.
        QRgb all = 0xffffffffu;
        for (int x = 0; x < picture.width(); ++x)
            all &= line[x];
        if (qAlpha(all) != 255)
            return {};
    }
    // At alpha 255 premultiplied colours equal plain ones, so the bits can be relabelled without a
    // conversion. `picture` is the function's own QImage, and Qt detaches it first if its pixels
    // are shared, so the caller's image keeps its format.
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    return picture;
}

void drawImageAt(QPainter& painter, const QImage& image, const QRectF& rect, double alpha)
{
    // The opacity is set outright, not multiplied with what the painter had, and is left at 1 for
    // whatever is drawn next.
    painter.setOpacity(alpha);
    painter.drawImage(rect, image);
    painter.setOpacity(1);
}

}  // namespace

FrameDrawer::FrameDrawer(const KenBurnsVideoWriter& look, const RenderTimeline& timeline)
    : m_look(look)
    , m_timeline(timeline)
    , m_spans(timeline.overlaySpans())
{
    // m_spans is the drawer's own list, so its images can be replaced here while the timeline
    // keeps its own.
    for (RenderTimeline::OverlaySpan& span : m_spans) {
        span.image = drawable(span.image);
        if (span.kinetic)
            for (KineticCaption::Word& word : span.kinetic->words)
                word.image = drawable(word.image);
    }
    m_stills.reserve(timeline.segments().size());
    // One entry is appended for every segment, a null one for a card, so that an index into the
    // segments is also an index into m_stills. coversFrame and drawSegments rely on this.
    for (const RenderSegment& segment : timeline.segments())
        m_stills.append(segment.frameSource ? QImage() : drawable(segment.image));
    for (const RenderedTextSpan& span : look.spokenSpans)
        m_spoken.append(RenderedTextSpan{drawable(span.image), span.start, span.end});
    for (const QImage& tile : look.grainTiles)
        m_grainTiles.append(drawable(tile));
    m_persistentCaption = drawable(look.persistentCaption);
    if (look.floatingIntro)
        m_blurredSample = drawable(look.floatingIntro->blurredSample);
}

QRectF FrameDrawer::stillRect(QSizeF imageSize, const CameraKeyframe& keyframe, QSizeF frameSize)
{
    // The window is the part of the still that the camera sees, in the still's pixels and of the
    // frame's aspect.
    const QRectF window = CameraMove::sourceRect(imageSize, keyframe, frameSize.width() / frameSize.height());
    if (window.isEmpty())
        return QRectF(QPointF(0, 0), frameSize);
    // Scales the window to the frame's width, then shifts its corner to the origin. For a window
    // at (100, 50), 960 wide, in a frame 1920 wide, s is 2 and the still is placed at (-200, -100)
    // at twice its size.
    const double s = frameSize.width() / window.width();
    return QRectF(-window.x() * s, -window.y() * s, imageSize.width() * s, imageSize.height() * s);
}

void FrameDrawer::draw(double time, QImage& frame) const
{
    if (frame.isNull())
        return;
    const QSizeF size = frame.size();
    const QList<RenderTimeline::Visible> visible = m_timeline.visibleSegments(time);
    // Where the bottom picture may leave gaps or be faint, whatever the frame held before would
    // show through without this fill.
    if (!coversFrame(visible))
        frame.fill(Qt::black);
    {
        // This painter lives in a block of its own because drawGrain writes to the frame's pixels
        // directly, and painting has to be finished by then.
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        drawSegments(painter, visible, time, size);
        if (const double flash = m_timeline.whiteFlashAlpha(time); flash > 0)
            painter.fillRect(QRectF(QPointF(0, 0), size), QColor::fromRgbF(1, 1, 1, float(std::min(flash, 1.0))));
    }
    // Grain goes over the picture and the flash but under the bars and captions, which therefore
    // stay free of it.
    drawGrain(frame, time);

    QPainter painter(&frame);
    // Everything from here on may sit at fractional positions.
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    drawLetterbox(painter, size);
    // The end of a span is exclusive, so of two captions that meet at 2.0 s just the second is
    // drawn at that time.
    for (const RenderTimeline::OverlaySpan& span : m_spans)
        if (span.start <= time && time < span.end)
            drawOverlay(painter, span, time, size);
    drawFloatingIntro(painter, time, size);
    drawSpokenCaptions(painter, time, size);
    drawPersistentCaption(painter, size);
}

std::optional<MediaVideoFrame> FrameDrawer::onPlanes(double time, const MediaCompositionPlanes& planes) const
{
    const QSizeF size = m_look.renderSize;
    // The planes come from a pool of one fixed size, so a different render size cannot use them.
    if (m_look.renderSize != planes.pool().size() || drawsOverStills(time, size))
        return std::nullopt;
    const QList<RenderTimeline::Visible> visible = m_timeline.visibleSegments(time);
    if (visible.isEmpty())
        return std::nullopt;
    const QList<RenderSegment>& segments = m_timeline.segments();
    // Held until the frame is made: a still passed meanwhile lets its planes go.
    std::vector<std::shared_ptr<const MediaPlanePicture>> pictures;
    // The shots hold bare pointers to the pictures. Each owner has to move into `pictures`, which
    // lasts until composeShots has returned.
    std::vector<MediaPlaneShot> shots;
    for (const RenderTimeline::Visible& shown : visible) {
        if (shown.index < 0 || shown.index >= segments.size())
            return std::nullopt;
        const RenderSegment& segment = segments[shown.index];
        if (segment.frameSource) {
            // A card blending with a still is laid whole, as drawSegments lays it; a card on its
            // own is its own picture already (cardAlone).
            if (visible.size() < 2)
                return std::nullopt;
            std::shared_ptr<const MediaPlanePicture> picture = MediaPlanePicture::fromImage(
                opaque(segment.frameSource(time - segment.startTime), m_look.renderSize));
            if (!picture)
                return std::nullopt;
            shots.push_back({picture.get(), QRectF(QPointF(0, 0), size), shown.alpha});
            pictures.push_back(std::move(picture));
            continue;
        }
        // A segment without a StillPicture has no planes to offer, though draw can still paint it
        // from its plain image.
        if (!segment.still)
            return std::nullopt;
        std::shared_ptr<const MediaPlanePicture> picture = segment.still->planes();
        if (!picture)
            return std::nullopt;
        // The window drawSegments samples.
        const CameraMove move = segment.cameraMove.value_or(CameraMove::still());
        // The camera move takes its progress as a fraction of the segment: at 3.5 s, a segment
        // that starts at 2 s and lasts 6 s is at 0.25. drawSegments works it out the same way, and
        // both must agree or the picture would jump between frames made by different roads.
        const CameraKeyframe keyframe = move.keyframe((time - segment.startTime) / segment.duration);
        shots.push_back({picture.get(), CameraMove::sourceRect(QSizeF(picture->size()), keyframe, size.width() / size.height()),
                         shown.alpha});
        pictures.push_back(std::move(picture));
    }
    return planes.composeShots(shots);
}

QImage FrameDrawer::cardAlone(double time) const
{
    const QSize size = m_look.renderSize;
    if (size.isEmpty() || drawsOverStills(time, QSizeF(size)))
        return {};
    const QList<RenderTimeline::Visible> visible = m_timeline.visibleSegments(time);
    // A faint card would have to be mixed with black, and a second segment would have to be
    // blended in; neither is the card's picture as it stands.
    if (visible.size() != 1 || visible.first().alpha < 1)
        return {};
    const int index = visible.first().index;
    if (index < 0 || index >= m_timeline.segments().size())
        return {};
    const RenderSegment& segment = m_timeline.segments()[index];
    if (!segment.frameSource)
        return {};
    QImage picture = segment.frameSource(time - segment.startTime);
    // Premultiplied, its colours are already what it leaves over black.
    if (picture.size() != size
        || (picture.format() != QImage::Format_ARGB32_Premultiplied && picture.format() != QImage::Format_RGB32))
        return {};
    return picture;
}

qint64 FrameDrawer::heldBytes(double time) const
{
    // Widened to 64 bits before multiplying. At 1920 × 1080 this is 2,073,600 pixels, so a canvas
    // of 4 bytes a pixel takes 8,294,400 bytes.
    const qint64 pixels = qint64(m_look.renderSize.width()) * m_look.renderSize.height();
    const qint64 converted = FrameBudget::convertedFrameBytes(m_look.renderSize);
    const qint64 canvas = pixels * 4;
    const QList<RenderTimeline::Visible> visible = m_timeline.visibleSegments(time);
    const QList<RenderSegment>& segments = m_timeline.segments();
    int cards = 0;
    // With nothing visible this starts out false, as onPlanes makes no frame then and a black
    // canvas is needed.
    bool onlyStills = !visible.isEmpty();
    for (const RenderTimeline::Visible& shown : visible) {
        const bool known = shown.index >= 0 && shown.index < segments.size();
        cards += known && segments[shown.index].frameSource;
        onlyStills = onlyStills && known && segments[shown.index].still && !segments[shown.index].frameSource;
    }
    // A card's picture is made on a background of its own, as large, for each frame.
    const qint64 cardPictures = qint64(cards) * 2 * canvas;
    // As the writer's frame takes its road: the stills' planes, a card's own picture, or a canvas.
    const bool drawnOver = drawsOverStills(time, QSizeF(m_look.renderSize));
    if (!drawnOver && onlyStills)
        return converted;
    if (!drawnOver && cards == 1 && visible.size() == 1 && visible.first().alpha >= 1)
        return cardPictures + converted;
    // A card blending with a still is counted here even though onPlanes may accept it: whether the
    // card is opaque shows only in its finished picture, which is not made for an estimate.
    return canvas + cardPictures + converted;
}

// Whether anything is drawn over the stills at `time`, as draw() lays it after them.
bool FrameDrawer::drawsOverStills(double time, QSizeF size) const
{
    // These tests mirror the layers draw adds after the segments. A new layer needs its own test
    // here, or frames made by onPlanes and cardAlone would come out without it.
    if (m_timeline.whiteFlashAlpha(time) > 0 || !m_persistentCaption.isNull())
        return true;
    if (!m_grainTiles.isEmpty() && m_look.grainAlpha > 0.001)
        return true;
    if (m_look.letterboxAspect && (size.height() - size.width() / *m_look.letterboxAspect) * 0.5 > 1)
        return true;
    // Goes by the time range alone. At the very start of a span the caption's opacity is still 0,
    // and the frame is drawn in full all the same, which costs time but does not change the
    // picture.
    for (const RenderTimeline::OverlaySpan& span : m_spans)
        if (span.start <= time && time < span.end)
            return true;
    for (const RenderedTextSpan& span : m_spoken)
        if (span.start <= time && time < span.end && !span.image.isNull())
            return true;
    if (m_look.floatingIntro
        && BrandedCards::floatingEnvelope(time - m_look.floatingIntroStart, m_look.floatingIntro->hold) > 0)
        return true;
    return false;
}

// An opaque still at full strength hides all of the black ground, so the ground need not be laid.
bool FrameDrawer::coversFrame(const QList<RenderTimeline::Visible>& visible) const
{
    // The first visible segment is painted first and so lies at the bottom; those after it blend
    // onto it and cannot uncover the ground.
    if (visible.isEmpty() || visible.first().alpha < 1)
        return false;
    const int index = visible.first().index;
    if (index < 0 || index >= m_stills.size())
        return false;
    const RenderSegment& segment = m_timeline.segments()[index];
    // RGB32 has no alpha, so the format alone proves the still opaque. A card's format is not
    // known until its picture is made, so cards count as not covering.
    return !segment.frameSource
        && (segment.still ? segment.still->image() : m_stills[index]).format() == QImage::Format_RGB32;
}

void FrameDrawer::drawSegments(QPainter& painter, const QList<RenderTimeline::Visible>& shown, double time,
                               QSizeF size) const
{
    const QList<RenderSegment>& segments = m_timeline.segments();
    const QRectF whole(QPointF(0, 0), size);
    for (const RenderTimeline::Visible& visible : shown) {
        if (visible.index < 0 || visible.index >= segments.size())
            continue;
        const RenderSegment& segment = segments[visible.index];
        // Segments are laid in list order, each over the ones before it, and a crossfade comes
        // from the opacity of the later one.
        painter.setOpacity(visible.alpha);
        if (segment.frameSource) {
            const QImage picture = segment.frameSource(time - segment.startTime);
            if (!picture.isNull())
                painter.drawImage(whole, picture);
        } else if (const QImage still = segment.still ? segment.still->image() : m_stills[visible.index];
                   !still.isNull()) {
            // Only the window is sampled: the still is never transformed as a whole.
            const CameraMove move = segment.cameraMove.value_or(CameraMove::still());
            const CameraKeyframe keyframe = move.keyframe((time - segment.startTime) / segment.duration);
            painter.drawImage(whole, still, CameraMove::sourceRect(still.size(), keyframe, size.width() / size.height()));
        }
    }
    painter.setOpacity(1);
}

void FrameDrawer::drawGrain(QImage& frame, double time) const
{
    // Written as a negated comparison so that a NaN strength also skips the grain.
    if (m_grainTiles.isEmpty() || !(m_look.grainAlpha > 0.001))
        return;
    // Rounding gets the frame number back from its time: a product such as 6.9999999 still counts
    // as frame 7, where truncation would give it the grain of frame 6.
    const long long frameIndex = std::llround(time * m_look.fps);
    const long long count = m_grainTiles.size();
    // The second modulo keeps the index in range for times before zero: with 4 tiles, frame -1
    // gives -1, then 3, and so the last tile.
    const QImage& tile = m_grainTiles[((frameIndex % count) + count) % count];
    if (tile.isNull())
        return;
    const std::int64_t W = frame.width();
    const std::int64_t H = frame.height();
    // The same scramble for a frame index wherever and whenever it is drawn, so frames drawn out
    // of order on several threads still get the grain of their own place in the film.
    const std::uint64_t s1 = std::uint64_t(frameIndex) * 4040561336531563293ULL + 3359696366458595842ULL;
    // For a tile 2048 wide and a frame of 1920 the offset runs from 0 to 127, so the tile still
    // spans the frame. The max with 1 avoids dividing by zero and gives offset 0 when the tile is
    // no wider than the frame. The low bits of such a product repeat after few frames, so the
    // upper 31 are used.
    const std::uint64_t offX = (s1 >> 33) % std::uint64_t(std::max<std::int64_t>(tile.width() - W, 1));
    const std::uint64_t s2 = s1 * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::uint64_t offY = (s2 >> 33) % std::uint64_t(std::max<std::int64_t>(tile.height() - H, 1));
    // The tile's bottom-left corner sits offX left of and offY below the frame's.
    const QPoint topLeft(-int(offX), int(H + std::int64_t(offY) - tile.height()));
    FrameBlend::overlay(frame, tile, topLeft, m_look.grainAlpha);
}

void FrameDrawer::drawLetterbox(QPainter& painter, QSizeF size) const
{
    if (!m_look.letterboxAspect)
        return;
    const double W = size.width();
    const double H = size.height();
    // A 1920 × 1080 frame with an aspect of 2.4 keeps 800 rows of picture and gets bars of 140. A
    // frame already wider than the aspect gives a negative value, which becomes 0.
    const double bar = std::max((H - W / *m_look.letterboxAspect) * 0.5, 0.0);
    // Has to stay the same limit as in drawsOverStills, which decides from it whether the frame is
    // drawn at all.
    if (!(bar > 1))
        return;
    painter.fillRect(QRectF(0, 0, W, bar), Qt::black);
    painter.fillRect(QRectF(0, H - bar, W, bar), Qt::black);
}

void FrameDrawer::drawOverlay(QPainter& painter, const RenderTimeline::OverlaySpan& span, double time,
                              QSizeF size) const
{
    const double H = size.height();
    const bool scene = m_look.captionStyle == CaptionStyle::sceneCaption;
    // Depends on whether the film has spoken captions at all, not on whether one is showing, so an
    // overlay keeps its place as they come and go.
    const double lift = m_look.spokenSpans.isEmpty() ? 0 : 0.075;

    const double fade = std::min((span.end - span.start) * 0.5, scene ? 0.15 : 0.3);
    const double alpha = spanAlpha(time, span.start, span.end, fade);
    if (!(alpha > 0))
        return;
    const double dt = time - span.start;

    const double iw = span.image.width();
    const double ih = span.image.height();
    const QRectF caption(CaptionPlacement::origin(m_look.captionStyle, size, iw, lift), QSizeF(iw, ih));  // origin bottom-left

    if (!span.kinetic) {
        const QRectF rect = CardCanvas::toDevice(caption, H);
        drawImageAt(painter, span.image, scene ? scaledAboutCentre(rect, scenePop(dt)) : rect, alpha);
        return;
    }
    const KineticCaption& kinetic = *span.kinetic;
    // Scales the caption's layout to the width of its rendered image; the lower limit of 1 guards
    // against dividing by a zero width.
    const double k = iw / std::max(kinetic.size.width(), 1.0);
    for (const KineticCaption::Word& word : kinetic.words) {
        const double wd = dt - word.delay;
        // Each word waits for its own delay, counted from the start of the span, then fades in
        // over 0.05 s on top of the fade of the whole caption.
        if (wd < 0)
            continue;
        const double wordAlpha = alpha * std::min(wd / 0.05, 1.0);
        if (!(wordAlpha > 0))
            continue;
        // The word's rectangle is in the caption's own top-down coordinates.
        const QRectF placed(caption.x() + k * word.rect.left(), caption.y() + k * (kinetic.size.height() - word.rect.bottom()),
                            k * word.rect.width(), k * word.rect.height());
        drawImageAt(painter, word.image,
                    scaledAboutCentre(CardCanvas::toDevice(placed, H), KineticCaption::scale(wd, word.emphasis)),
                    wordAlpha);
    }
}

void FrameDrawer::drawFloatingIntro(QPainter& painter, double time, QSizeF size) const
{
    if (!m_look.floatingIntro)
        return;
    const BrandedCards::FloatingIntro& intro = *m_look.floatingIntro;
    double local = time - m_look.floatingIntroStart;
    const double hold = intro.hold;
    const double h = BrandedCards::floatingEnvelope(local, hold);
    if (!(h > 0))
        return;
    const QRectF whole(QPointF(0, 0), size);
    // A third of a short hold, so that the fade cannot take up most of it: a hold of 0.9 s fades
    // for 0.3 s, and holds of 1.5 s or more for 0.5 s.
    const double fadeOut = std::min(hold / 3, 0.5);

    // The defocused footage comes in at once and leaves with the text.
    if (!m_blurredSample.isNull()) {
        // Needs the true local time, so it has to come before `local` is stretched below. With a
        // hold of 3 s, the blur is at half strength at 2.75 s.
        const double b = local > hold - fadeOut ? (hold - local) / fadeOut : 1;
        if (b > 0)
            drawImageAt(painter, m_blurredSample, whole, b);
    }
    painter.fillRect(whole, QColor::fromRgbF(0, 0, 0, float(std::clamp(intro.scrimAlpha * h, 0.0, 1.0))));

    // A short hold still lets the entrance finish within its first 90 %.
    const double rest = BrandedCards::introRest(intro.entrance, intro.pieces);
    // Speeds up the pieces' clock: with a hold of 2 s and an entrance that needs 3.6 s, local time
    // is doubled, so the entrance is complete at 1.8 s. The envelope was taken from the unscaled
    // time and is not affected.
    if (0.9 * hold > 0 && 0.9 * hold < rest)
        local *= rest / (0.9 * hold);

    // Checked after the blur and the scrim, which are laid even when there is no text.
    if (intro.pieces.isEmpty())
        return;
    // At full strength there is nothing to fade, so the pieces go straight onto the frame without
    // a layer.
    if (h >= 1) {
        const std::lock_guard lock(*m_introLock);
        BrandedCards::drawChoreographedPieces(intro.pieces, intro.entrance, local, size, true, painter);
        return;
    }
    // Faded as one layer, so a shadow does not show through the fading text above it.
    QImage layer = CardCanvas::make(size);
    if (layer.isNull())
        return;
    {
        // The layer's painter and the lock both end with this block, so the layer is complete
        // before it is drawn, and blending it onto the frame does not hold up other threads.
        QPainter layerPainter(&layer);
        CardCanvas::prepare(layerPainter);
        const std::lock_guard lock(*m_introLock);
        BrandedCards::drawChoreographedPieces(intro.pieces, intro.entrance, local, size, true, layerPainter);
    }
    drawImageAt(painter, layer, whole, h);
}

void FrameDrawer::drawSpokenCaptions(QPainter& painter, double time, QSizeF size) const
{
    const double W = size.width();
    const double H = size.height();
    // Measured up from the lower edge, and much higher in portrait: about 451 pixels in a frame
    // 1920 high, against about 49 in a landscape frame 1080 high.
    const double bottom = H * (W < H ? 0.235 : 0.045);
    for (const RenderedTextSpan& span : m_spoken) {
        if (!(span.start <= time && time < span.end) || span.image.isNull())
            continue;
        // Spans shorter than 0.24 s fade for half their length each way, which keeps both ramps
        // inside the span.
        const double fade = std::min((span.end - span.start) * 0.5, 0.12);
        const double alpha = spanAlpha(time, span.start, span.end, fade);
        if (!(alpha > 0))
            continue;
        const QRectF caption((W - span.image.width()) / 2, bottom, span.image.width(), span.image.height());
        drawImageAt(painter, span.image, CardCanvas::toDevice(caption, H), alpha);
    }
}

void FrameDrawer::drawPersistentCaption(QPainter& painter, QSizeF size) const
{
    if (m_persistentCaption.isNull())
        return;
    // Placed from the picture's own size and the frame's, measured from the bottom like the other
    // captions, hence the conversion by toDevice.
    const QRectF caption = DisclaimerRenderer::captionFrame(QSizeF(m_persistentCaption.size()), size);
    drawImageAt(painter, m_persistentCaption, CardCanvas::toDevice(caption, size.height()), 1);
}
