/*
 * Sizes, places and draws the AI-disclosure seal with its text pill, either as animated layers or
 * as one flat, open image. Both makeLayers and expandedComposite start from layout, which measures
 * the wrapped text through wrappedTextSize and derives the frames from the shorter side of the
 * render size. They then have textImage wrap and draw the same text a second time, so both passes
 * must use the same point size and a matching width. No state is kept between calls.
 */
#include "Services/Composition/Cards/DisclosureBadge.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardShadow.h"
#include "Services/Composition/Cards/TypesetLine.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace DisclosureBadge {

namespace {

constexpr double pointShare = 0.019;  // of S: the text's size
constexpr double sealShare = 0.082;   // of S: the seal's diameter
constexpr double marginShare = 0.035;
// The width at which layout wraps the text, also a share of S: 561.6 pixels in a 1920 x 1080 film.
constexpr double textWidthShare = 0.52;

double shorterSide(QSize size)
{
    return std::min(size.width(), size.height());
}

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QColor black(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

// A transparent image of a size rounded up to whole pixels.
QImage canvas(QSizeF size)
{
    return CardCanvas::make(QSizeF(std::ceil(size.width()), std::ceil(size.height())));
}

QRectF sealSquare(const Layout& layout)
{
    const double d = layout.sealDiameter;
    return QRectF(layout.sealCenter.x() - d / 2, layout.sealCenter.y() - d / 2, d, d);
}

}  // namespace

double collapseThreshold()
{
    // makeLayers compares with a strict >, so a duration equal to this value stays open too.
    return std::nextafter(4.8, std::numeric_limits<double>::infinity());
}

WrappedText wrappedTextSize(const QString& text, double maxWidth, double pointSize)
{
    const QFont font = Fonts::system(pointSize, QFont::Medium);
    // The size stays empty here because it depends on the lines this initialiser sets; it is
    // filled in below.
    WrappedText wrapped{{}, CardParagraph::make(text, font, white(0.95), 0.02 * pointSize, maxWidth)};
    double width = 0;
    double height = 0;
    for (const TypesetLine& line : wrapped.paragraph.lines) {
        width = std::max(width, line.typographicWidth);
        height += line.height();
    }
    // Line after line, as a text frame sets them: no gap beyond the font's own height.
    wrapped.paragraph.lineSpacing = 0;
    // The 2 extra pixels are slack at the right and bottom, as drawing starts at the top left: a
    // widest line of 300.4 gives 301 + 2 = 303. With no lines the size is 2 x 2.
    wrapped.size = QSizeF(std::ceil(width) + 2, std::ceil(height) + 2);
    return wrapped;
}

QImage textImage(const QString& text, double maxWidth, double pointSize)
{
    // Wraps the text anew instead of reusing a measurement. Callers pass the measured frame width
    // plus 1, so a widest line of 300.4, framed at 303, is wrapped at 304 and keeps room to spare.
    const WrappedText wrapped = wrappedTextSize(text, maxWidth, pointSize);
    QImage image = canvas(wrapped.size);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    // The first line's top at the image's top, each at the left edge.
    double top = wrapped.size.height();
    // y runs upwards, so a baseline lies its line's ascent below `top`, which then drops by the
    // line's full height, the same heights wrappedTextSize added up.
    for (const TypesetLine& line : wrapped.paragraph.lines) {
        line.draw(painter, 0, top - line.ascent, image.height());
        top -= line.height();
    }
    return image;
}

QImage sealImage(double diameter)
{
    const double d = diameter;
    QImage image = canvas(QSizeF(d, d));
    if (image.isNull())
        return image;
    const double height = image.height();
    const QPointF centre(d / 2, CardCanvas::toDeviceY(d / 2, height));
    const double radius = 0.92 * d / 2;
    QPainter painter(&image);
    CardCanvas::prepare(painter);

    const CardShadow shadow{black(0.55), QPointF(0, 0), 0.06 * d};
    // The disc is painted through the painter handed to the callback, so the rings below set their
    // own brush and pen instead of relying on what is left there.
    shadow.draw(painter, height, QRectF(0, 0, image.width(), height), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(black(0.6));
        p.drawEllipse(centre, radius, radius);
    });

    // Half the pen falls outside the radius: at a diameter of 100 the outer ring reaches 46 + 2.5
    // = 48.5 of the 50 available, so a wider pen or radius would soon be clipped at the image's
    // edge.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(white(0.9), 0.05 * d));
    painter.drawEllipse(centre, radius, radius);
    const double inner = 0.7 * d / 2;
    painter.setPen(QPen(white(0.4), 0.02 * d));
    painter.drawEllipse(centre, inner, inner);

    // With a diameter of 100, an ascent of 38 and a descent of 10, the baseline lands at 50 - 14 =
    // 36 and the font spans 26 to 74, evenly about the middle.
    const TypesetLine mark = TypesetLine::make(QStringLiteral("AI"), Fonts::system(0.4 * d, QFont::Bold), white(0.95), 0);
    // Centred by its ink, with the baseline set so the font's ascender and descender balance.
    mark.draw(painter, d / 2 - mark.width / 2 - mark.opticalLeft, d / 2 - (mark.ascent - mark.descent) / 2, height);
    return image;
}

QImage pillBackground(QSizeF size)
{
    // Written as a negated >= so that a NaN side is refused as well; `width < 1` would let it
    // through.
    if (!(size.width() >= 1 && size.height() >= 1))
        return {};
    QImage image = canvas(size);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    const double radius = std::min(size.width(), size.height()) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(black(0.5));
    painter.drawRoundedRect(CardCanvas::toDevice(QRectF(QPointF(0, 0), size), image.height()), radius, radius);
    return image;
}

// Works outwards from the seal: its centre fixes the text's near edge, and the text's measured
// width fixes the pill's far end. At 1920 x 1080 the seal is 88.56 wide, its centre at (1837.92,
// 82.08).
Layout layout(const QString& text, QSize renderSize)
{
    const double W = renderSize.width();
    const double H = renderSize.height();
    const double S = shorterSide(renderSize);
    const double P = pointShare * S;
    const double D = sealShare * S;
    const double r = D / 2;
    const double margin = marginShare * S;
    const double pad = 0.95 * P;
    const double gap = 0.6 * pad;
    const double edge = 0.4 * margin;

    const QSizeF measured = wrappedTextSize(text, textWidthShare * S, P).size;
    const double tw = measured.width();
    const double th = measured.height();
    // One short line keeps the pill at 0.74 of the seal's diameter; taller text grows it. At S =
    // 1080 that switch comes once the text is higher than about 26.5 pixels.
    const double h = std::max(0.74 * D, 2 * pad + th);

    Layout result;
    result.sealDiameter = D;
    double textX = 0;
    double pillX = 0;
    double pillWidth = 0;
    double pillY = 0;
    if (W >= H) {
        result.sealCenter = QPointF(W - margin - r, margin + r);
        textX = result.sealCenter.x() - r - gap - tw;
        pillX = textX - pad;
        pillWidth = result.sealCenter.x() + D / 4 - pillX;
        // The pill is centred on the seal until it grows too tall, then stops `edge` short of the
        // frame's border; the portrait branch does the same at the top. The text is centred on the
        // pill, so it follows.
        pillY = std::max(edge, result.sealCenter.y() - h / 2);
        result.anchorsRight = true;
    } else {
        result.sealCenter = QPointF(margin + r, H - margin - r);
        textX = result.sealCenter.x() + r + gap;
        pillX = result.sealCenter.x() - D / 4;
        pillWidth = textX + tw + pad - pillX;
        pillY = std::min(H - edge - h, result.sealCenter.y() - h / 2);
        result.anchorsRight = false;
    }
    result.pillFrame = QRectF(pillX, pillY, pillWidth, h);
    result.textFrame = QRectF(textX, pillY + h / 2 - th / 2, tw, th);
    return result;
}

QList<Layer> makeLayers(const QString& text, QSize renderSize, double totalDuration, DisclosureProminence prominence,
                        bool isStatic)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const Layout geometry = layout(trimmed, renderSize);
    // Must equal the point size layout measured with, or the words would wrap differently from
    // their frame.
    const double P = pointShare * shorterSide(renderSize);
    const QRectF& pillFrame = geometry.pillFrame;

    Layer pill;
    pill.frame = pillFrame;
    // Colour and corner radius repeat what pillBackground paints for the flat image; change them
    // together.
    pill.background = black(0.5);
    pill.cornerRadius = pillFrame.height() / 2;
    pill.widthAnchor = geometry.anchorsRight ? 1 : 0;

    Layer words;
    words.frame = geometry.textFrame;
    words.contents = textImage(trimmed, geometry.textFrame.width() + 1, P);

    Layer seal;
    seal.frame = sealSquare(geometry);
    seal.contents = sealImage(geometry.sealDiameter);

    if (!isStatic) {
        // In a 6 s standard film the text fades from 3.8 to 4.05 s and the pill closes from 4.0 to
        // 4.4 s.
        const bool collapses = prominence == DisclosureProminence::standard && totalDuration > collapseThreshold();
        const double width = pillFrame.width();
        pill.animations.add(LayerAnimation::fromTo("expand", LayerKeyPath::boundsWidth, 0, width, 0, 0.45,
                                                   TimingCurve::sharpEaseOut)
                                .fillingBackwards());
        // The closing animations start from full width and full opacity, the values the entrances
        // end on.
        if (collapses)
            pill.animations.add(LayerAnimation::fromTo("collapse", LayerKeyPath::boundsWidth, width, 0, 4.0, 0.4,
                                                       TimingCurve::sharpEaseIn));
        // The text appears once the pill is 85 % grown, and is gone just after it starts to close.
        words.animations.add(
            LayerAnimation::fromTo("textIn", LayerKeyPath::opacity, 0, 1, 0.3825, 0.3).fillingBackwards());
        if (collapses)
            words.animations.add(LayerAnimation::fromTo("textOut", LayerKeyPath::opacity, 1, 0, 3.8, 0.25));
        seal.animations.add(LayerAnimation::fromTo("sealIn", LayerKeyPath::opacity, 0, 1, 0, 0.3).fillingBackwards());
    }
    return {pill, words, seal};
}

QImage expandedComposite(const QString& text, QSize renderSize)
{
    const Layout geometry = layout(text, renderSize);
    QImage image = CardCanvas::make(QSizeF(renderSize));
    if (image.isNull())
        return image;
    const double height = image.height();
    const double P = pointShare * shorterSide(renderSize);
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    // Painted in the layers' order, so the seal covers the pill's inner end.
    CardCanvas::drawImage(painter, pillBackground(geometry.pillFrame.size()), geometry.pillFrame, height);
    CardCanvas::drawImage(painter, textImage(text, geometry.textFrame.width() + 1, P), geometry.textFrame, height);
    CardCanvas::drawImage(painter, sealImage(geometry.sealDiameter), sealSquare(geometry), height);
    return image;
}

}  // namespace DisclosureBadge
