/*
 * Stacks an intro card's logo and text lines into one centred block, and draws the equal-housing
 * mark. layoutIntro typesets the lines first, since the block's height must be known before its
 * top, then walks down from the top giving each piece its place. Positions have y counted upwards;
 * the drawing code turns them over with the card's height.
 */
#include "Services/Composition/Cards/CardLayout.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/CardFooter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace BrandedCards {

QSizeF fittedLogoSize(const QImage& logo, double maxWidth, double maxHeight)
{
    if (logo.isNull())
        return {};
    // An 800 × 400 logo in a 400 × 100 box scales by min(0.5, 0.25, 1) = 0.25 to 200 × 100; the
    // 1.0 is what stops enlargement.
    const double scale = std::min({maxWidth / logo.width(), maxHeight / logo.height(), 1.0});
    return QSizeF(logo.width() * scale, logo.height() * scale);
}

QRectF logoSize(const QImage& logo, const QSizeF& size)
{
    if (logo.isNull())
        return {};
    return QRectF(QPointF(0, 0), fittedLogoSize(logo, 0.4 * size.width(), 0.13 * size.height()));
}

IntroLayout layoutIntro(const Spec& spec, const QSizeF& size, const QColor& textColor)
{
    const double width = size.width();
    const double height = size.height();
    const bool portrait = width < height;
    const double base = std::min(width, height);
    const double gap = 0.025 * height;
    const double maxWidth = (portrait ? 0.68 : 0.88) * width;

    IntroLayout layout;
    for (int index = 0; index < spec.lines.size(); ++index) {
        const TextLine& line = spec.lines[index];
        const LineFont lf = lineFont(line.scale, line.isHeadline, line.role, base, spec, textColor);
        // A line split in two yields two pieces with the same index, so index leads back to
        // spec.lines, not to a place in layout.pieces.
        for (const TypesetLine& fitted : fittedLines(line.text, lf.font, lf.color, maxWidth, lf.kernRatio)) {
            PlacedPiece piece;
            piece.line = fitted;
            piece.role = line.role;
            piece.index = index;
            layout.pieces.append(piece);
        }
    }
    double stack = 0;
    // One gap is counted per piece, so the sums below take the last one off. Two lines of 100 on a
    // landscape card 1080 high: stack 254, top 540 + 227 / 2 = 653.5.
    for (const PlacedPiece& piece : layout.pieces)
        stack += piece.line.height() + gap;

    const double centre = (portrait ? 0.45 : 0.5) * height;
    double top = centre + (stack - gap) / 2;
    if (!spec.logo.isNull()) {
        const QRectF logo = logoSize(spec.logo, size);
        const double logoGap = 0.04 * height;
        // The logo joins the block, so the whole is centred and the text starts lower than it
        // would alone.
        const double blockTop = centre + (stack - gap + logoGap + logo.height()) / 2;
        layout.logo = spec.logo;
        layout.logoRect = QRectF((width - logo.width()) / 2, blockTop - logo.height(), logo.width(), logo.height());
        top = blockTop - logo.height() - logoGap;
    }
    for (PlacedPiece& piece : layout.pieces) {
        piece.x = (width - piece.line.width) / 2;
        piece.y = top - piece.line.height();
        top = piece.y - gap;
    }
    return layout;
}

void drawFooterFurniture(const Spec& spec, const QSizeF& size, QPainter& painter)
{
    CardFooter::make(spec, size).draw(size, painter);
}

void drawEqualHousingMark(const QColor& textColor, const QSizeF& size, QPainter& painter)
{
    const double width = size.width();
    const double height = size.height();
    const double base = std::min(width, height);
    const double unit = 0.055 * base;
    const QColor color = CardColor::withAlpha(textColor, 0.6);
    const double left = width - 0.05 * width - 1.35 * unit;
    // On 1920 × 1080 this is 99.36, well above the footer's baseline at 54.
    const double bottom = width < height ? 0.22 * height + 0.012 * base : 0.05 * height + 0.042 * base;

    const QRectF body(left, bottom + 0.03 * base, 1.15 * unit, 0.62 * unit);
    const double bodyTop = body.y() + body.height();
    const auto device = [height](double x, double y) { return QPointF(x, CardCanvas::toDeviceY(y, height)); };

    painter.save();
    painter.setPen(QPen(color, std::max(0.075 * unit, 1.0), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // A brush left by the caller would fill the body and the roof.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(CardCanvas::toDevice(body, height));
    QPainterPath roof(device(body.x() - 0.08 * unit, bodyTop));
    roof.lineTo(device(body.center().x(), bodyTop + 0.38 * unit));
    roof.lineTo(device(body.x() + body.width() + 0.08 * unit, bodyTop));
    painter.drawPath(roof);

    const QSizeF bar(0.52 * body.width(), 0.16 * body.height());
    // Measured from the body's bottom, the bars cover 0.22 to 0.38 and 0.55 to 0.71 of its height
    // and form an equals sign.
    for (const double rise : {0.22, 0.55}) {
        const QRectF rect(QPointF(body.x() + (body.width() - bar.width()) / 2, body.y() + rise * body.height()), bar);
        painter.fillRect(CardCanvas::toDevice(rect, height), color);
    }
    painter.restore();

    const QFont font = Fonts::system(0.16 * unit, QFont::DemiBold);
    const QStringList captions = QStringLiteral("EQUAL HOUSING\nOPPORTUNITY").split(QLatin1Char('\n'));
    // Starts one step higher for each caption that follows, so the last one lands 0.01 × base
    // above bottom whatever their number.
    double baseline = bottom + 0.01 * base + 0.2 * unit * (captions.size() - 1);
    for (const QString& caption : captions) {
        const TypesetLine line = TypesetLine::make(caption, font, color, 0.01 * unit);
        line.draw(painter, body.x() + (body.width() - line.width) / 2, baseline, height);
        baseline -= 0.2 * unit;
    }
}

}  // namespace BrandedCards
