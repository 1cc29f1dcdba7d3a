/*
 * Turns a card into frames over time. FrameSource does the costly layout and rendering once, picks
 * one of three ways to animate, and then composes each frame from the background at real time and
 * the foreground at its entrance clock. The timing rests on `remaining`, which gives what is left
 * of a motion and so drives both offset and opacity. Rest times tell animationTime how much to
 * hurry, so they must agree with the starts and lengths used when drawing. The remaining functions
 * serve text over pictures and diagnostics.
 */
#include "Services/Composition/Cards/CardAnimation.h"

#include "Services/Composition/Cards/CardBackgrounds.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/CardShadow.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace BrandedCards {

namespace {

double clamp01(double p)
{
    return std::clamp(p, 0.0, 1.0);
}

// What is left of an entrance's motion p of the way in: 1 before it starts, 0 once settled,
// falling fast at first. `ease` is its complement.
double remaining(double p)
{
    // A quarter of the way in 0.42 is left, halfway 0.125. Clamping lets callers pass times before
    // the start or long after the end.
    return std::pow(1 - clamp01(p), 3);
}

double ease(double p)
{
    return 1 - remaining(p);
}

// An entrance that would not settle by 90 % of the hold runs faster so that it does; the
// background keeps real time.
double animationTime(double time, double rest, double hold)
{
    // With a rest of 1.25 and a hold of 1, 0.9 is available, so the clock runs about 1.39 times as
    // fast and reads 1.25 at 0.9 s. A hold of zero leaves the time as it is.
    const double available = 0.9 * hold;
    return available > 0 && available < rest ? time * rest / available : time;
}

double outroRest(CardEntrance entrance)
{
    switch (entrance) {
    case CardEntrance::fade:
        return 0;
    case CardEntrance::cascade:
    case CardEntrance::trackIn:
        // The contacts settle last: composeChoreographedOutro starts them at 0.5 + 0.25 and they
        // take half a second. For a write-on it is 0.95 + 0.25 + 0.5 = 1.7. Change these together.
        return 1.25;
    case CardEntrance::writeOn:
        return 1.7;
    }
    return 0;
}

// When a staggered piece starts rising: its line's index times the step, plus the offset.
struct Stagger {
    double step;
    double offset;
};

// introRest repeats these steps and offsets to find when the last line settles, so both have to
// change together.
Stagger stagger(CardEntrance entrance)
{
    switch (entrance) {
    case CardEntrance::trackIn:
        return {0.2, 0.3};
    case CardEntrance::writeOn:
        return {0.18, 1.05};
    case CardEntrance::fade:
    case CardEntrance::cascade:
        break;
    }
    return {0.22, 0.16};
}

// How one piece is drawn at one moment of its entrance.
struct PieceFrame {
    TypesetLine line;
    double x = 0;
    double y = 0;
    double alpha = 1;
    std::optional<QRectF> clip;  // card coordinates
};

// None while the piece has not begun to show, so that the caller skips it. The display line has a
// motion of its own under trackIn and writeOn; everything else rises in turn.
std::optional<PieceFrame> pieceFrame(const PlacedPiece& piece, CardEntrance entrance, double time, double cardHeight)
{
    const bool display = piece.role == TypeRole::display;
    if (entrance == CardEntrance::fade)
        return PieceFrame{piece.line, piece.x, piece.y, 1, std::nullopt};
    if (entrance == CardEntrance::trackIn && display) {
        // The track-in lasts one second, the least that introRest allows for it.
        const double w = remaining(time);
        if (1 - w <= 0)
            return std::nullopt;
        // The letters close up while the line fades in, centred on where it settles.
        const TypesetLine& settled = piece.line;
        // The line is typeset anew for each moment, with up to 0.55 of its point size added
        // between letters.
        TypesetLine tracked = TypesetLine::make(settled.text, settled.font, settled.color,
                                                settled.kern + w * 0.55 * settled.pointSize());
        // Half the extra width goes to each side: a line settling at 400 and now 480 wide starts
        // 40 further left.
        const double x = piece.x + (settled.width - tracked.typographicWidth) / 2;
        return PieceFrame{std::move(tracked), x, piece.y, 1 - w, std::nullopt};
    }
    if (entrance == CardEntrance::writeOn && display) {
        // Runs from 0.1 to 1.25 s, which is the minimum rest of a write-on in introRest.
        const double w = remaining((time - 0.1) / 1.15);
        if (1 - w <= 0)
            return std::nullopt;
        const double height = piece.line.height();
        // The clip widens from the left edge. It reaches 8 pixels past the line on both sides, and
        // well above and below it, so that overhanging strokes are not shaved off.
        const QRectF revealed(piece.x - 8, piece.y - 0.6 * height, (piece.line.width + 16) * (1 - w), 2.2 * height);
        return PieceFrame{piece.line, piece.x, piece.y, 1, revealed};
    }
    const Stagger timing = stagger(entrance);
    const double start = piece.index * timing.step + timing.offset;
    // Doubling makes the rise last half a second. In a cascade the line with index 2 starts at 0.6
    // and is settled at 1.1.
    const double v = remaining((time - start) * 2);
    if (1 - v <= 0)
        return std::nullopt;
    // The y axis points up here, so subtracting starts the piece 2 % of the card's height too low.
    return PieceFrame{piece.line, piece.x, piece.y - 0.02 * cardHeight * v, 1 - v, std::nullopt};
}

// Everything a line can ink, generously: swashes of script faces reach past their metrics.
QRectF inkBounds(const TypesetLine& line, double x, double y)
{
    const double pad = std::max(line.height(), 1.0);
    const double right = std::max(line.typographicWidth, line.opticalLeft + line.width);
    return QRectF(x - pad, y - line.descent - pad, right + 2 * pad, line.height() + 2 * pad);
}

// A card image with the background at `time`, lent by `canvases` when given; null when it cannot
// be made.
QImage backgroundFrame(const BrandingTheme& theme, double time, const QSizeF& size, ImageRecycler* canvases)
{
    QImage image = canvases ? CardCanvas::make(*canvases) : CardCanvas::make(size);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    drawBackground(theme, time, size, painter);
    return image;
}

// A layer image drawn where its offset puts it (a card's own layers are cut to their ink), at an
// opacity and moved down by `drop` pixels.
void drawLayer(QPainter& painter, const QImage& layer, double alpha, double drop = 0)
{
    if (alpha <= 0)
        return;
    painter.save();
    // Multiplied, not set, so that an opacity already on the painter still counts.
    painter.setOpacity(painter.opacity() * alpha);
    // A layer that was never cut has a zero offset and covers the card. Device y points down, so a
    // positive drop lowers it.
    painter.drawImage(QPointF(layer.offset()) + QPointF(0, drop), layer);
    painter.restore();
}

// `layer` cut to what it draws, with a clear margin, and placed by its offset: moved or clipped
// it shows the same pixels, and a card holds its few lines rather than frames of nothing.
QImage cutToInk(const QImage& layer)
{
    // The scan below reads 32-bit pixels and takes 0 for fully transparent, which holds in this
    // format; a layer in another one stays whole.
    if (layer.format() != QImage::Format_ARGB32_Premultiplied)
        return layer;
    int top = layer.height();
    int bottom = -1;
    int left = layer.width();
    int right = -1;
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        int first = 0;
        while (first < layer.width() && line[first] == 0)
            ++first;
        if (first == layer.width())
            continue;
        int last = layer.width() - 1;
        // Needs no bounds test, because the scan from the left has just found a drawn pixel in
        // this row.
        while (line[last] == 0)
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    // Nothing is drawn, so there is no ink to cut to.
    if (bottom < 0)
        return layer;
    // Two clear pixels all round, so that smooth sampling at the cut's edges finds nothing, as
    // it does in the whole layer.
    constexpr int kMargin = 2;
    // The corner points are inclusive. Ink near the layer's edge gets less margin, as the cut
    // cannot reach outside the layer.
    const QRect ink = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-kMargin, -kMargin, kMargin, kMargin)
                          .intersected(layer.rect());
    QImage cut = layer.copy(ink);
    // Without the offset drawLayer would put the cut piece in the card's corner.
    cut.setOffset(ink.topLeft());
    return cut;
}

// Zooms what is drawn next about the card's centre, where the eye already rests.
void scaleAboutCentre(QPainter& painter, const QSizeF& size, double scale)
{
    // The steps apply to later drawing in reverse: the centre is moved to the origin, scaled there
    // and moved back.
    painter.translate(size.width() / 2, size.height() / 2);
    painter.scale(scale, scale);
    painter.translate(-size.width() / 2, -size.height() / 2);
}

// Animates the agents' names as a finished picture. Its letters can no longer be spaced or
// revealed line by line, so trackIn zooms the layer and writeOn uncovers it across the card.
void drawNameLayer(QPainter& painter, const QImage& layer, CardEntrance entrance, double time, const QSizeF& size)
{
    switch (entrance) {
    case CardEntrance::fade:
        drawLayer(painter, layer, 1);
        return;
    case CardEntrance::cascade: {
        const double v = remaining((time - 0.2) * 2);
        drawLayer(painter, layer, 1 - v, 0.02 * size.height() * v);
        return;
    }
    case CardEntrance::trackIn: {
        const double v = remaining(time / 0.9);
        // Shrinks from 105 % to full size over 0.9 s.
        const double scale = 1.05 - 0.05 * (1 - v);
        painter.save();
        scaleAboutCentre(painter, size, scale);
        drawLayer(painter, layer, 1 - v);
        painter.restore();
        return;
    }
    case CardEntrance::writeOn: {
        const double v = remaining(time - 0.1);
        if (1 - v <= 0)
            return;
        painter.save();
        // The edge sweeps the width of the card, not of the name, between 0.1 and 1.1 s.
        painter.setClipRect(QRectF(0, 0, (1 - v) * size.width(), size.height()), Qt::IntersectClip);
        drawLayer(painter, layer, 1);
        painter.restore();
        return;
    }
    }
}

// The 8 × 8 average of an image, premultiplied: Qt's smooth downscale averages areas.
QImage thumbnail(const QImage& image)
{
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool onMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

double entranceClock(double time, double rest, double hold)
{
    return animationTime(time, rest, hold);
}

// Chooses the kind of animation once, and with it which of the layers, laid-out pieces or flat
// foreground are prepared; frame() relies on that choice. Agents go before lines, and a fade uses
// the still kind for either.
FrameSource::FrameSource(const Spec& spec, const QSizeF& size)
    : m_spec(spec)
    , m_size(size)
{
    // A size no card image can have gets no frames; laying text out for it is wasted, and slow
    // for fonts of no size.
    if (CardCanvas::make(size).isNull()) {
        m_kind = Kind::none;
        return;
    }
    m_canvases = std::make_unique<ImageRecycler>(QSize(int(size.width()), int(size.height())));
    // A card with neither agents nor lines also ends up as a still.
    if (!spec.agents.isEmpty() && spec.entrance != CardEntrance::fade) {
        m_kind = Kind::outroChoreography;
        m_layers = outroLayerImages(spec, size);
        // Only the name under a track-in is drawn scaled, where Qt samples a cut picture a little
        // otherwise: that one stays whole.
        for (auto& [layer, image] : m_layers)
            if (layer != OutroLayer::name || spec.entrance != CardEntrance::trackIn)
                image = cutToInk(image);
    } else if (spec.agents.isEmpty() && !spec.lines.isEmpty() && spec.entrance != CardEntrance::fade) {
        m_kind = Kind::introChoreography;
        m_intro = layoutIntro(spec, size, cardTextColor(spec.theme));
        m_introRest = introRest(spec.entrance, m_intro.pieces);
    } else {
        m_kind = Kind::still;
        m_foreground = renderForeground(spec, size, std::nullopt);
    }
}

QImage FrameSource::frame(double time) const
{
    switch (m_kind) {
    case Kind::none:
        return {};
    case Kind::outroChoreography:
        return composeChoreographedOutro(m_spec, m_layers, time, m_size, m_canvases.get());
    case Kind::introChoreography:
        return introFrame(time);
    case Kind::still:
        break;
    }
    return stillFrame(time);
}

// An intro typesets and draws its text on each frame, while the other kinds paint foregrounds
// finished in the constructor. Only intro frames therefore have to be made one at a time.
bool FrameSource::allowsConcurrentFrames() const
{
    return m_kind != Kind::introChoreography;
}

QImage FrameSource::introFrame(double time) const
{
    QImage image = backgroundFrame(m_spec.theme, time, m_size, m_canvases.get());
    if (image.isNull())
        return image;
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    // The background above got the real time; only the entrance may be hurried.
    const double t = animationTime(time, m_introRest, m_spec.hold);
    if (!m_intro.logo.isNull()) {
        // The logo comes in between 0.05 and 0.55 s, rising by 1.5 % of the height.
        const double a = ease((t - 0.05) * 2);
        if (a > 0) {
            const QRectF settling = m_intro.logoRect.translated(0, -0.015 * m_size.height() * (1 - a));
            CardCanvas::drawImage(painter, m_intro.logo, settling, m_size.height(), a);
        }
    }
    drawChoreographedPieces(m_intro.pieces, m_spec.entrance, t, m_size, false, painter);
    drawFooterFurniture(m_spec, m_size, painter);
    return image;
}

QImage FrameSource::stillFrame(double time) const
{
    QImage image = backgroundFrame(m_spec.theme, time, m_size, m_canvases.get());
    // A missing foreground still leaves a usable frame with the background alone.
    if (image.isNull() || m_foreground.isNull())
        return image;
    // Bold cards arrive quickly from further away; elegant ones settle slowly.
    const bool bold = m_spec.cardStyle == CardStyle::bold;
    const double duration = bold ? 0.32 : 0.7;
    const double startScale = bold ? 1.1 : 1.03;
    // This motion follows real time: it ends after 0.32 or 0.7 s whatever the hold.
    const double a = ease(time / duration);
    // Goes from the starting scale down to 1. Halfway through, `a` is 0.875 and an elegant card
    // stands at 1.00375.
    const double scale = startScale + (1 - startScale) * a;
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    scaleAboutCentre(painter, m_size, scale);
    drawLayer(painter, m_foreground, a);
    return image;
}

QImage previewFrame(const Spec& spec, double time, const QSizeF& size)
{
    // Prepares everything for a single frame; for a run of frames keep one FrameSource instead.
    return FrameSource(spec, size).frame(time);
}

double introRest(CardEntrance entrance, const QList<PlacedPiece>& pieces)
{
    // Counts card lines, not pieces, since both halves of a broken line move together.
    int last = 0;
    for (const PlacedPiece& piece : pieces)
        last = std::max(last, piece.index);
    switch (entrance) {
    case CardEntrance::fade:
        return 0;
    case CardEntrance::cascade:
        // The start of the last line plus its half-second rise: with a last index of 3 that is
        // 0.66 + 0.16 + 0.5 = 1.32.
        return 0.22 * last + 0.16 + 0.5;
    case CardEntrance::trackIn:
        // The display line may be the last to settle when there are few others, so its own
        // duration is the lower limit; the same goes for writeOn.
        return std::max(0.2 * last + 0.3 + 0.5, 1.0);
    case CardEntrance::writeOn:
        return std::max(0.18 * last + 1.05 + 0.5, 1.25);
    }
    return 0;
}

// `time` is the entrance clock, which the caller has already adjusted to the hold; nothing here
// hurries it.
void drawChoreographedPieces(const QList<PlacedPiece>& pieces, CardEntrance entrance, double time, const QSizeF& size,
                             bool shadow, QPainter& painter)
{
    const double cardHeight = size.height();
    const double base = std::min(size.width(), size.height());
    const CardShadow textShadow{QColor::fromRgbF(0, 0, 0, 0.7), QPointF(0, -0.004 * cardHeight), 0.012 * base};
    for (const PlacedPiece& piece : pieces) {
        const std::optional<PieceFrame> drawn = pieceFrame(piece, entrance, time, cardHeight);
        if (!drawn)
            continue;
        painter.save();
        painter.setOpacity(painter.opacity() * drawn->alpha);
        // Intersected, so that a clip the caller has set keeps its effect.
        if (drawn->clip)
            painter.setClipRect(CardCanvas::toDevice(*drawn->clip, cardHeight), Qt::IntersectClip);
        const auto drawLine = [&](QPainter& target) { drawn->line.draw(target, drawn->x, drawn->y, cardHeight); };
        // The shadow gets the drawing as a function along with the area the ink can cover, because
        // a line's own metrics may be too small.
        if (shadow)
            textShadow.draw(painter, cardHeight, inkBounds(drawn->line, drawn->x, drawn->y), drawLine);
        else
            drawLine(painter);
        painter.restore();
    }
}

QImage composeChoreographedOutro(const Spec& spec, const QList<std::pair<OutroLayer, QImage>>& layers, double time,
                                 const QSizeF& size, ImageRecycler* canvases)
{
    QImage image = backgroundFrame(spec.theme, time, size, canvases);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    const double t = animationTime(time, outroRest(spec.entrance), spec.hold);
    for (const auto& [layer, layerImage] : layers) {
        switch (layer) {
        // Chrome is there in full from the first frame.
        case OutroLayer::chrome:
            drawLayer(painter, layerImage, 1);
            break;
        case OutroLayer::name:
            drawNameLayer(painter, layerImage, spec.entrance, t, size);
            break;
        case OutroLayer::details:
        case OutroLayer::contacts: {
            // A write-on holds the details back to 0.95, when the name, begun at 0.1, is over 99 %
            // uncovered. Contacts follow a quarter of a second after the details.
            const double start = (spec.entrance == CardEntrance::writeOn ? 0.95 : 0.5)
                + (layer == OutroLayer::contacts ? 0.25 : 0);
            const double v = remaining((t - start) * 2);
            drawLayer(painter, layerImage, 1 - v, 0.015 * size.height() * v);
            break;
        }
        }
    }
    return image;
}

// The opacity a dark layer needs behind text, taken from the mean brightness of the frame's
// middle; a middle value is returned when there is nothing to measure.
double adaptiveScrimAlpha(const QImage& behind)
{
    constexpr double unmeasured = 0.38;
    if (behind.isNull())
        return unmeasured;
    // The middle of the frame, where the text sits.
    const QRect middle = QRectF(0.2 * behind.width(), 0.25 * behind.height(), 0.6 * behind.width(),
                                0.5 * behind.height())
                             .toRect()
                             .intersected(behind.rect());
    // A picture of a few pixels can round to an empty middle.
    if (middle.isEmpty())
        return unmeasured;
    const QImage small = thumbnail(behind.copy(middle));
    if (small.isNull())
        return unmeasured;
    double sum = 0;
    for (int y = 0; y < small.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        for (int x = 0; x < small.width(); ++x)
            sum += 0.299 * qRed(row[x]) + 0.587 * qGreen(row[x]) + 0.114 * qBlue(row[x]);
    }
    const double luminance = sum / (small.width() * small.height());
    // A black middle gives 0.22 and a mid-grey one of 127.5 gives 0.445; from about 187 upwards
    // the limit of 0.55 holds.
    return std::clamp(0.22 + 0.45 * luminance / 255, 0.22, 0.55);
}

QImage blurredFill(const QImage& image, const QSizeF& size)
{
    if (image.isNull())
        return {};
    QImage cover = CardCanvas::make(size);
    if (cover.isNull())
        return cover;
    {
        // The larger ratio fills both directions and the excess is cropped evenly. A 1000 × 1000
        // picture on 1920 × 1080 is scaled by 1.92 and loses 420 pixels at the top and at the
        // bottom.
        const double scale = std::max(cover.width() / double(image.width()), cover.height() / double(image.height()));
        const QSizeF drawn(image.width() * scale, image.height() * scale);
        const QRectF target(QPointF((cover.width() - drawn.width()) / 2, (cover.height() - drawn.height()) / 2), drawn);
        // Lives in a scope of its own so that painting has ended before the blur reads the
        // picture.
        QPainter painter(&cover);
        CardCanvas::prepare(painter);
        painter.drawImage(target, image);
    }
    return CardShadow::blurred(cover, 0.028 * std::min(cover.width(), cover.height()));
}

double floatingEnvelope(double local, double hold)
{
    // The end itself counts as outside. A hold of zero or less always returns here, so the
    // divisions below never see a zero fade.
    if (local < 0 || local >= hold)
        return 0;
    // Fades take at most a third of the hold each, which leaves a stretch at full opacity: a hold
    // of 0.9 splits into 0.3 in, 0.3 full and 0.3 out.
    const double fadeIn = std::min(hold / 3, 0.35);
    const double fadeOut = std::min(hold / 3, 0.5);
    if (local < fadeIn)
        return local / fadeIn;
    if (local > hold - fadeOut)
        return (hold - local) / fadeOut;
    return 1;
}

QString meanRGB(const QImage& image)
{
    const QImage small = thumbnail(image);
    if (small.isNull())
        return QStringLiteral("data-nil");
    int red = 0;
    int green = 0;
    int blue = 0;
    for (int y = 0; y < small.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        for (int x = 0; x < small.width(); ++x) {
            red += qRed(row[x]);
            green += qGreen(row[x]);
            blue += qBlue(row[x]);
        }
    }
    // The averages are whole numbers, rounded down.
    const int count = small.width() * small.height();
    return QStringLiteral("%1/%2/%3").arg(red / count).arg(green / count).arg(blue / count);
}

bool diagnosticsRequested()
{
    return qEnvironmentVariableIsSet("QN_DIAG_CARDS");
}

QString diagLine(const Spec& spec, const QSizeF& size, const QString& label)
{
    // An unreadable primary colour is reported as nil in the shades, and as black in the
    // luminance.
    const std::optional<QColor> primary = CardColor::fromHex(spec.theme.primaryColorHex);
    const auto shade = [&](double factor) {
        return primary ? CardColor::hexString(CardColor::scaledBrightness(*primary, factor)) : QStringLiteral("nil");
    };
    const QImage frame = FrameSource(spec, size).frame(1.6);
    return QStringLiteral("diag-card %1: thread=%2 primaryParsed=%3 sRGBConv=%4 textColor=%5 lum=%6 gradBright=%7 "
                          "gradDark=%8 frameMeanRGB=%9")
        .arg(label, onMainThread() ? QStringLiteral("main") : QStringLiteral("bg"), flag(primary.has_value()),
             flag(primary && primary->isValid()), CardColor::hexString(cardTextColor(spec.theme)),
             QString::asprintf("%.3f", CardColor::relativeLuminance(primary.value_or(QColor(0, 0, 0)))),
             shade(1.45), shade(0.35), frame.isNull() ? QStringLiteral("nil") : meanRGB(frame));
}

void diagProbe(const Spec& spec, const QSizeF& size, const QString& label)
{
    std::fprintf(stdout, "%s\n", qPrintable(diagLine(spec, size, label)));
    // Flushed at once, so the line is not left in the buffer if the process stops abruptly.
    std::fflush(stdout);
}

}  // namespace BrandedCards
