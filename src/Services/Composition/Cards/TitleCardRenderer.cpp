/*
 * Stacks lines of text, under a logo if there is one, as a column centred on the card and paints
 * it over a gradient. introCard gets its lines from introLines and passes them to card, which
 * takes every position from layout before painting. Layout measures y upwards from the card's
 * bottom edge while the painter's y runs down, so the text and logo calls are also given the card
 * height.
 */
#include "Services/Composition/Cards/TitleCardRenderer.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardLayout.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace TitleCardRenderer {

namespace {

constexpr double kKernRatio = 0.03;

}  // namespace

Layout layout(const QList<Line>& lines, const QSizeF& size, const QImage& logo)
{
    const double width = size.width();
    const double height = size.height();
    const double gap = 0.025 * height;

    QList<TypesetLine> fitted;
    for (const Line& line : lines)
        fitted += BrandedCards::fittedLines(line.text, Fonts::system(line.pointSize, line.weight), line.color,
                                            0.88 * width, kKernRatio);
    double block = 0;
    for (const TypesetLine& line : fitted)
        block += line.height();
    // Gaps lie only between lines; without the check an empty list would count as minus one gap
    // and shift the logo off centre.
    if (!fitted.isEmpty())
        block += gap * double(fitted.size() - 1);

    Layout result;
    const QSizeF drawnLogo = BrandedCards::fittedLogoSize(logo, 0.4 * width, 0.16 * height);
    double top = (height + block) / 2;
    if (!drawnLogo.isEmpty()) {
        const double logoGap = 0.04 * height;
        // On a card 1000 high with a logo of 100 and a text block of 200, the column starts at
        // (1000 + 100 + 40 + 200) / 2 = 670; the logo takes 570 to 670 and the lines are stacked
        // down from 530.
        top = (height + drawnLogo.height() + logoGap + block) / 2;
        result.logoRect = QRectF((width - drawnLogo.width()) / 2, top - drawnLogo.height(), drawnLogo.width(),
                                 drawnLogo.height());
        top -= drawnLogo.height() + logoGap;
    }
    for (const TypesetLine& line : fitted) {
        // Centred on its ink, as the line's width measures it.
        result.lines.append({line, (width - line.width) / 2 - line.opticalLeft, top - line.height()});
        top -= line.height() + gap;
    }
    return result;
}

QImage card(const QList<Line>& lines, const QSizeF& size, const QImage& logo)
{
    QImage image = CardCanvas::make(size);
    if (image.isNull())
        return image;
    // Taken from the image, not from `size`, so that positions match the whole pixels really
    // there.
    const QSizeF whole = image.size();
    const Layout placed = layout(lines, whole, logo);

    QPainter painter(&image);
    CardCanvas::prepare(painter);
    QLinearGradient background(0, 0, 0, whole.height());
    background.setColorAt(0, QColor::fromRgbF(0.10f, 0.11f, 0.13f));
    background.setColorAt(1, QColor::fromRgbF(0.02f, 0.02f, 0.03f));
    painter.fillRect(QRectF(QPointF(0, 0), whole), background);
    CardCanvas::drawImage(painter, logo, placed.logoRect, whole.height());
    for (const PlacedLine& line : placed.lines)
        line.line.draw(painter, line.x, line.y, whole.height());
    return image;
}

QList<Line> introLines(const QString& address, const QSizeF& size)
{
    // The shorter side sets the type size, so 1920×1080 and 1080×1920 both get 81 and 37.8.
    const double base = std::min(size.width(), size.height());
    QList<Line> lines;
    if (!address.isEmpty())
        lines.append({address, 0.075 * base, QFont::DemiBold, Qt::white});
    lines.append({QStringLiteral("Just Listed"), 0.035 * base, QFont::Normal, QColor::fromRgbF(1, 1, 1, 0.75f)});
    return lines;
}

QImage introCard(const QString& address, const QSizeF& size, const QImage& logo)
{
    return card(introLines(address, size), size, logo);
}

}  // namespace TitleCardRenderer
