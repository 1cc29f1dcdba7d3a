/*
 * Builds the layers drawn over the film: the disclosure, then clip captions, spoken lines and the
 * floating intro, added to one tree in that order. Captions, spoken lines and intro parts share
 * one pattern: a layer rests at opacity 0 and is shown by animations timed in film seconds, an
 * entrance followed by a fade-out. Caption and intro times come from the placed clips and the
 * transition length, so placement must be settled first. Spoken lines bring their own times.
 */
#include "Services/Composition/Compositor/CompositorOverlays.h"

#include "Services/Composition/Cards/CaptionPlacement.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/DisclaimerRenderer.h"
#include "Services/Composition/Cards/DisclosureBadge.h"

#include <QPainter>

#include <algorithm>

namespace CompositorOverlays {

namespace {

constexpr double captionHold = 3;      // seconds a caption stays at least, from its fade-in
constexpr double captionFadeOut = 0.3;
constexpr double spokenFade = 0.12;

// Layer animations start no earlier than the film does: a begin time before zero would show a
// fade already part-way through on the first frame.
void animate(LayerAnimations& animations, LayerAnimation animation)
{
    // Only the start moves; the duration is kept, so a fade shifted from −0.1 to 0 also ends 0.1 s
    // later.
    animation.beginTime = std::max(animation.beginTime, 0.0);
    animations.add(animation);
}

struct Frame {
    double width;
    double height;
    bool portrait() const { return width < height; }
};

// A fade that must not begin before the fade in front of it has ended: otherwise the later
// animation would take over half-way and the text would flash to full strength and fall away.
double fadeOutBegin(double wanted, double fadeInBegin, double fadeInDuration)
{
    // A fade-in at 0.9 lasting 0.3 moves a fade-out wanted at 1.0 to 1.2.
    return std::max(wanted, fadeInBegin + fadeInDuration);
}

QPointF captionOrigin(CaptionStyle style, const Frame& frame, const QImage& image, double lift)
{
    return CaptionPlacement::origin(style, QSizeF(frame.width, frame.height), image.width(), lift);
}

bool hasCaption(const ClipSource& clip)
{
    return !clip.overlay.isNull();
}

// One layer per run of neighbouring clips showing the same keyed caption, in clip order.
QList<Layer> captionLayers(const QList<ClipSource>& clips, const QList<PlacedClip>& placed, double fade,
                           const OverlayMaterial& material, double totalDuration, const Frame& frame)
{
    QList<Layer> layers;
    // Clips without a placement are left out, as their times could not be read.
    const qsizetype n = std::min(clips.size(), placed.size());
    // One spoken line anywhere in the film lifts all captions, not just those shown at the same
    // moment, so captions keep one position throughout.
    const double lift = material.spokenSpans.isEmpty() ? 0 : 0.075;
    const bool scene = material.captionStyle == CaptionStyle::sceneCaption;
    for (qsizetype i = 0; i < n; ++i) {
        const ClipSource& clip = clips[i];
        if (!hasCaption(clip))
            continue;
        // A clip without a key stands alone even beside an identical caption. The run shows its
        // first clip's image.
        qsizetype last = i;
        if (clip.overlayKey)
            while (last + 1 < n && hasCaption(clips[last + 1]) && clips[last + 1].overlayKey == clip.overlayKey)
                ++last;
        // Finds the next captioned clip, since this caption may linger over uncaptioned clips
        // until then.
        qsizetype next = last + 1;
        while (next < n && !hasCaption(clips[next]))
            ++next;
        // With no later caption the film's final clip sets the limit, so the minimum hold does not
        // carry a caption into it.
        if (next >= n)
            next = clips.size() - 1;
        const double nextStart = next < placed.size() ? placed[next].timeRange.startSeconds() : totalDuration;

        // The caption waits for the transition's length, so that it appears once its clip is alone
        // on screen.
        const double inAt = placed[i].timeRange.startSeconds() + fade;
        const double runEnd = placed[last].timeRange.endSeconds();
        // With a fade of 0.5, a captioned clip at 0–2 and the next caption at 5.5, inAt is 0.5 and
        // the hold runs to min(5.0, 3.5) = 3.5. That is later than the run's own end less the
        // fade, 1.5, so the caption fades out over 3.2–3.5.
        const double holdUntil = std::min(nextStart - fade, inAt + captionHold);
        const double outEnd = std::max(runEnd - fade, holdUntil);
        const double fadeIn = scene ? 0.16 : 0.3;

        Layer layer;
        layer.frame = QRectF(captionOrigin(material.captionStyle, frame, clip.overlay, lift), clip.overlay.size());
        layer.contents = clip.overlay;
        layer.opacity = 0;
        animate(layer.animations, LayerAnimation::fromTo("overlay-in", LayerKeyPath::opacity, 0, 1, inAt, fadeIn));
        if (scene)
            animate(layer.animations, LayerAnimation{"overlay-pop",
                                                     LayerKeyPath::scale,
                                                     {0.82, 1.06, 1.0},
                                                     {0, 0.65, 1},
                                                     {TimingCurve::easeOut, TimingCurve::easeInEaseOut},
                                                     inAt,
                                                     0.42,
                                                     false});
        // A very short run would ask for a fade-out during the fade-in; it then starts late and
        // may end after outEnd.
        animate(layer.animations, LayerAnimation::fromTo("overlay-out", LayerKeyPath::opacity, 1, 0,
                                                         fadeOutBegin(outEnd - captionFadeOut, inAt, fadeIn),
                                                         captionFadeOut));
        layers.append(layer);
        // Skips the clips this layer already covers; the loop's increment moves past the last of
        // them.
        i = last;
    }
    return layers;
}

QList<Layer> spokenLayers(const QList<RenderedTextSpan>& spans, const Frame& frame)
{
    QList<Layer> layers;
    const double y = (frame.portrait() ? 0.235 : 0.045) * frame.height;
    for (const RenderedTextSpan& span : spans) {
        Layer layer;
        layer.frame = QRectF(QPointF((frame.width - span.image.width()) / 2, y), span.image.size());
        layer.contents = span.image;
        layer.opacity = 0;
        animate(layer.animations,
                LayerAnimation::fromTo("spoken-in", LayerKeyPath::opacity, 0, 1, span.start, spokenFade));
        animate(layer.animations, LayerAnimation::fromTo("spoken-out", LayerKeyPath::opacity, 1, 0,
                                                         fadeOutBegin(span.end - spokenFade, span.start, spokenFade),
                                                         spokenFade));
        layers.append(layer);
    }
    return layers;
}

// One intro line on its own transparent full-frame image, with the shadow of text over footage.
QImage pieceImage(const BrandedCards::PlacedPiece& piece, const Frame& frame)
{
    // Drawing at full-frame size keeps the line at its laid-out position, so the layer needs no
    // offset and the write-on mask can use the line's own x.
    const QSizeF size(frame.width, frame.height);
    QImage image = CardCanvas::make(size);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    // A plain fade draws the line settled, where it was laid out.
    BrandedCards::drawChoreographedPieces({piece}, CardEntrance::fade, 0, size, true, painter);
    return image;
}

QList<Layer> introLayers(const BrandedCards::FloatingIntro& intro, const QList<PlacedClip>& placed, double fade,
                         const Frame& frame)
{
    if (intro.clipIndex < 0 || intro.clipIndex >= placed.size())
        return {};
    // No transition leads into clip 0, so an intro there starts with the film.
    const double start = placed[intro.clipIndex].timeRange.startSeconds() + (intro.clipIndex == 0 ? 0 : fade);
    const double hold = std::max(intro.hold, 0.0);
    // Each fade takes at most a third of the hold, leaving at least a third between them: a hold
    // of 0.9 gives 0.3 and 0.3, a hold of 3 gives 0.5 out and 0.35 in.
    const double outDur = std::min(hold / 3, 0.5);
    const double inDur = std::min(hold / 3, 0.35);
    const double outAt = start + hold - outDur;
    const double rest = BrandedCards::introRest(intro.entrance, intro.pieces);
    // Squeezes the entrance into 90% of the hold but does not stretch a shorter one. A rest of 2 s
    // and a hold of 1.5 s give k = 0.675, which scales the delays and durations of the staged
    // entrances below.
    const double k = rest > 0 ? std::min(hold * 0.9 / rest, 1.0) : 1.0;
    const QRectF fullFrame(0, 0, frame.width, frame.height);

    // The floor keeps a zero hold or zero k from producing a fade without length.
    const auto fadeIn = [](double at, double duration) {
        return LayerAnimation::fromTo("fi-in", LayerKeyPath::opacity, 0, 1, at, std::max(duration, 0.01));
    };
    const LayerAnimation fadeOut = LayerAnimation::fromTo("fi-out", LayerKeyPath::opacity, 1, 0, outAt, outDur);

    QList<Layer> layers;
    if (!intro.blurredSample.isNull()) {
        Layer blur;
        blur.frame = fullFrame;
        blur.contents = intro.blurredSample;
        blur.opacity = 0;
        // A ramp from 1 to 1 switches the blur on at full strength instead of fading it in; it is
        // needed because the layer rests at opacity 0.
        animate(blur.animations, LayerAnimation::fromTo("fi-blur-on", LayerKeyPath::opacity, 1, 1, start, 0.01));
        animate(blur.animations, LayerAnimation::fromTo("fi-blur-off", LayerKeyPath::opacity, 1, 0, outAt, outDur,
                                                        TimingCurve::easeOut));
        layers.append(blur);
    }

    Layer scrim;
    scrim.frame = fullFrame;
    scrim.background = QColor::fromRgbF(0, 0, 0, std::clamp(intro.scrimAlpha, 0.0, 1.0));
    scrim.opacity = 0;
    animate(scrim.animations, fadeIn(start, inDur));
    animate(scrim.animations, fadeOut);
    layers.append(scrim);

    for (const BrandedCards::PlacedPiece& piece : intro.pieces) {
        Layer layer;
        layer.contents = pieceImage(piece, frame);
        // A line whose image could not be made is dropped and the rest of the intro still shows.
        if (layer.contents.isNull())
            continue;
        layer.frame = fullFrame;
        layer.opacity = 0;
        const bool display = piece.role == BrandedCards::TypeRole::display;
        switch (intro.entrance) {
        case CardEntrance::fade:
            animate(layer.animations, fadeIn(start, inDur));
            break;
        case CardEntrance::cascade: {
            // Lines start 0.22 s apart by index, at 0.16, 0.38 and 0.60 s when k is 1. Each
            // settles from an offset of 2% of the frame height while it fades in.
            const double at = start + k * (piece.index * 0.22 + 0.16);
            animate(layer.animations, fadeIn(at, k * 0.5));
            animate(layer.animations, LayerAnimation::fromTo("fi-rise", LayerKeyPath::translationY,
                                                             -0.02 * frame.height, 0, at, k * 0.5,
                                                             TimingCurve::easeOut));
            break;
        }
        case CardEntrance::trackIn:
            // The display line shrinks from 106% to its size as it appears; the other lines follow
            // from 0.3 s, 0.2 s apart by index, both scaled by k.
            if (display) {
                animate(layer.animations, fadeIn(start, k * 0.9));
                animate(layer.animations, LayerAnimation::fromTo("fi-settle", LayerKeyPath::scale, 1.06, 1.0,
                                                                 start, k * 0.9, TimingCurve::easeOut));
            } else {
                animate(layer.animations, fadeIn(start + k * (piece.index * 0.2 + 0.3), k * 0.5));
            }
            break;
        case CardEntrance::writeOn:
            if (display) {
                const double at = start + k * 0.1;
                // Opacity jumps to full almost at once because the widening mask does the
                // revealing.
                animate(layer.animations, fadeIn(at, 0.01));
                // Revealed left to right, from 8 pixels before the line to 16 past its end.
                const double from = std::max(piece.x - 8, 0.0);
                LayerMask mask;
                // The mask begins at the frame's left edge and ends just short of the line, hiding
                // it until the sweep starts.
                mask.frame = QRectF(0, 0, from, frame.height);
                animate(mask.animations, LayerAnimation::fromTo("fi-sweep", LayerKeyPath::boundsWidth, from,
                                                                piece.x + piece.line.width + 16, at, k * 1.15,
                                                                TimingCurve::easeOut));
                layer.mask = mask;
            } else {
                // With k = 1 the sweep runs from 0.1 to 1.25 s, so a line of index 0 starts fading
                // in at 1.05, just before the sweep ends.
                animate(layer.animations, fadeIn(start + k * (piece.index * 0.18 + 1.05), k * 0.5));
            }
            break;
        }
        animate(layer.animations, fadeOut);
        layers.append(layer);
    }
    return layers;
}

// Text of nothing but spaces counts as absent. overlayTool checks this before calling
// disclosureLayers, which reads the text without testing it again.
bool present(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

// The disclosure: the animated seal over a film that shows AI media, else the corner caption
// held for the whole film.
QList<Layer> disclosureLayers(const OverlayMaterial& material, double totalDuration, QSize renderSize)
{
    if (material.showsAIMedia)
        return DisclosureBadge::makeLayers(*material.disclaimerText, renderSize, totalDuration,
                                           material.disclosureProminence, material.disclosureStatic);
    // Without animations or an opacity of its own, this layer stays unchanged for the whole film.
    Layer caption;
    caption.contents = DisclaimerRenderer::caption(*material.disclaimerText, renderSize);
    if (caption.contents.isNull())
        return {};
    caption.frame = DisclaimerRenderer::captionFrame(QSizeF(caption.contents.size()), QSizeF(renderSize));
    return {caption};
}

}  // namespace

std::optional<LayerTree> overlayTool(const QList<ClipSource>& clips, const QList<PlacedClip>& placed,
                                     double fadeSeconds, const OverlayMaterial& material, double totalDuration,
                                     QSize renderSize)
{
    const bool disclaimer = present(material.disclaimerText);
    // No tree is returned when there is nothing to draw. A tree without layers is still possible,
    // for instance when the only material is an intro whose clip index is out of range.
    if (!disclaimer && std::ranges::none_of(clips, hasCaption) && material.spokenSpans.isEmpty()
        && !material.introOverlay)
        return std::nullopt;
    const Frame frame{double(renderSize.width()), double(renderSize.height())};
    LayerTree tree(renderSize);
    if (disclaimer)
        tree.add(disclosureLayers(material, totalDuration, renderSize));
    tree.add(captionLayers(clips, placed, fadeSeconds, material, totalDuration, frame));
    tree.add(spokenLayers(material.spokenSpans, frame));
    if (material.introOverlay)
        tree.add(introLayers(*material.introOverlay, placed, fadeSeconds, frame));
    return tree;
}

}  // namespace CompositorOverlays
