/*
 * Prepares and draws the preview of a listing's intro card. spec gathers the card's texts and
 * style, and boundaryMedia picks the shot the card sits on, which loadBoundary reads as an image.
 * For an intro floating over that shot, floatingLayout takes both and does the work that is the
 * same for all moments, and floatingFrame then paints one moment from the result. boundaryKey and
 * floatingToken condense the inputs into strings that can be compared to notice a change.
 */
#include "Features/Inspector/Previews/IntroCard.h"

#include "Features/Shared/CardClock.h"

#include "Models/Branding/CardTypography.h"
#include "Services/Composition/Cards/CardSpecs.h"
#include "Services/Composition/Cards/CardCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace IntroCard {

namespace {

const QString kFallbackAddress = QStringLiteral("Listing Address");

}  // namespace

QSize canvas(RenderFormat format)
{
    return format == RenderFormat::horizontal16x9 ? QSize(480, 270) : QSize(270, 480);
}

double loopLength(double cardDuration)
{
    return CardClock::loopLength(cardDuration);
}

double loopTime(double clockSeconds, double period)
{
    return CardClock::loopTime(clockSeconds, period);
}

BrandedCards::Spec spec(const Project& project, const BrandingTheme& theme, const FormatStyle& style)
{
    const QString address = project.address.isEmpty() ? kFallbackAddress : project.address;
    BrandedCards::Spec card = BrandedCards::introSpec(project.headlineLabel, address, project.tagline,
                                                      project.statsLine(), project.price, QImage(), theme,
                                                      style.cardStyle);
    card.typography = CardTypography::resolve(style.cardTypographyID);
    card.entrance = style.cardEntrance;
    // The hold is the loop length rather than the raw card duration, so the animation is timed to
    // the period the preview repeats by.
    card.hold = loopLength(style.cardDuration);
    return card;
}

std::optional<ProjectPhoto> boundaryMedia(const Project& project, RenderFormat format, const FormatStyle& style)
{
    const QList<ProjectPhoto> lane = project.media(format);
    // Must precede the clamp, whose upper bound would be -1 for an empty lane, below its lower
    // bound.
    if (lane.isEmpty())
        return std::nullopt;
    // With three shots, a stored 7 picks index 2, and a negative value picks the first shot.
    const qint64 index = std::clamp<qint64>(style.introAfterShot, 0, lane.size() - 1);
    return lane[index];
}

// Changes with the shot's id or with the switch to or from the over-title presentation; a new trim
// of the same clip leaves it as it was.
QString boundaryKey(const Project& project, RenderFormat format, const FormatStyle& style)
{
    const std::optional<ProjectPhoto> shot = boundaryMedia(project, format, style);
    const QString id = shot ? shot->id.toString(QUuid::WithoutBraces).toUpper() : QStringLiteral("none");
    return id + QStringLiteral("|")
        + (style.introPresentation == IntroPresentation::overTitle ? QStringLiteral("true") : QStringLiteral("false"));
}

// While the card does not float, the token stays "off" whatever else is edited. Otherwise it lists
// what the floating picture is made from, so a new input to spec or floatingLayout belongs here
// too, or editing it would leave the token unchanged.
QString floatingToken(const Project& project, const BrandingTheme& theme, const FormatStyle& style)
{
    if (style.introPresentation != IntroPresentation::overTitle)
        return QStringLiteral("off");
    return QStringList{enumStored(style.introBackdrop),
                       enumStored(style.cardEntrance),
                       style.cardTypographyID.value_or(QString()),
                       enumStored(style.cardStyle),
                       QString::number(style.cardDuration),
                       project.headlineLabel,
                       project.address,
                       project.tagline,
                       project.statsLine(),
                       project.price,
                       QString::number(qHash(theme))}
        .join(QStringLiteral("|"));
}

// A negative trim counts as 0; a trim of 3.5 samples at 3.7 seconds.
double sampleSeconds(const ProjectPhoto& item) { return std::max(item.clip.trimStart, 0.0) + 0.2; }

QImage loadBoundary(const ProjectPhoto& item)
{
    return CardSpecs::introSampleFrame(item.path, item.kind == MediaKind::video, sampleSeconds(item));
}

BrandedCards::FloatingIntro floatingLayout(const BrandedCards::Spec& spec, const QImage& boundary,
                                           IntroBackdrop backdrop, QSize canvas)
{
    BrandedCards::FloatingIntro layout;
    layout.pieces = BrandedCards::layoutIntro(spec, QSizeF(canvas), Qt::white).pieces;
    layout.scrimAlpha = BrandedCards::adaptiveScrimAlpha(boundary);
    // The scrim is halved only once a blurred image really exists. Without a boundary, or when
    // blurring yields nothing, it keeps its full strength over the sharp picture.
    if (backdrop == IntroBackdrop::blur && !boundary.isNull()) {
        layout.blurredSample = BrandedCards::blurredFill(boundary, QSizeF(canvas));
        if (!layout.blurredSample.isNull())
            layout.scrimAlpha *= 0.5;
    }
    layout.entrance = spec.entrance;
    layout.hold = spec.hold;
    layout.clipIndex = 0;
    return layout;
}

// Paints from the bottom up: boundary shot, blurred copy, scrim, text. A failed canvas gives a
// null image, and a failed text layer gives the frame without text.
QImage floatingFrame(const BrandedCards::FloatingIntro& layout, const QImage& boundary, double local, QSize canvas)
{
    QImage frame = CardCanvas::make(QSizeF(canvas));
    if (frame.isNull())
        return {};
    QPainter painter(&frame);
    CardCanvas::prepare(painter);
    const QRectF whole(QPointF(0, 0), QSizeF(canvas));
    if (boundary.isNull()) {
        painter.fillRect(whole, QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    } else {
        // The larger ratio fills the canvas and lets the rest overhang evenly: a 1000 by 1000 shot
        // on 480 by 270 scales by 0.48 to 480 by 480 and starts at y = -105.
        const double scale = std::max(canvas.width() / double(boundary.width()), canvas.height() / double(boundary.height()));
        const QSizeF drawn(boundary.width() * scale, boundary.height() * scale);
        painter.drawImage(QRectF(QPointF((canvas.width() - drawn.width()) / 2, (canvas.height() - drawn.height()) / 2),
                                 drawn),
                          boundary);
    }
    const double hold = layout.hold;
    const double envelope = BrandedCards::floatingEnvelope(local, hold);
    // Written as a negation so that a NaN envelope also ends here, with the bare shot.
    if (!(envelope > 0))
        return frame;
    const double fadeOut = std::min(0.5, hold / 3);
    if (!layout.blurredSample.isNull()) {
        // The blur stays at full strength until the closing fade. With a hold of 3 the fade lasts
        // 0.5, so at 2.75 the opacity is 0.25 / 0.5 = 0.5.
        const double opacity = local > hold - fadeOut ? (hold - local) / fadeOut : 1;
        if (opacity > 0) {
            painter.setOpacity(opacity);
            painter.drawImage(whole, layout.blurredSample);
            painter.setOpacity(1);
        }
    }
    painter.fillRect(whole, QColor::fromRgbF(0, 0, 0, float(std::clamp(layout.scrimAlpha * envelope, 0.0, 1.0))));
    const double rest = BrandedCards::introRest(layout.entrance, layout.pieces);
    // A short hold speeds the entrance up so that it comes to rest by nine tenths of the hold:
    // with a hold of 2 and a rest of 2.4, local 1.8 becomes 2.4. This must follow the envelope and
    // the blur fade, which need the unscaled time.
    if (0 < 0.9 * hold && 0.9 * hold < rest)
        local *= rest / (0.9 * hold);
    // The text fades as one layer, so a piece's shadow never shows through the piece above it.
    QImage text = CardCanvas::make(QSizeF(canvas));
    if (text.isNull())
        return frame;
    {
        // The enclosing block ends this painter before the text image is drawn onto the frame.
        QPainter layer(&text);
        CardCanvas::prepare(layer);
        BrandedCards::drawChoreographedPieces(layout.pieces, layout.entrance, local, QSizeF(canvas), true, layer);
    }
    painter.setOpacity(envelope);
    painter.drawImage(whole, text);
    return frame;
}

}  // namespace IntroCard
