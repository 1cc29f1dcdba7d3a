#include "Services/Composition/Cards/RirivHitText.h"

#include "Platform/Fonts.h"
#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/CardShadow.h"
#include "Services/Composition/Cards/OverlayRenderer.h"
#include "Services/Composition/Cards/TypesetLine.h"

#include <QPainter>
#include <QStringList>


#include <algorithm>
#include <cmath>
#include <functional>

namespace RirivHitText {

namespace {

// Sizes are never fitted below this, however long the text.
constexpr double kSmallestSize = 10;

// The look's fonts, best first, and the system weight when none is installed.
struct FontList {
    QStringList names;
    QFont::Weight fallbackWeight = QFont::Normal;
};

const FontList kEditorialFonts{{QStringLiteral("Didot"), QStringLiteral("TimesNewRomanPSMT")}, QFont::Normal};

QFont font(const FontList& list, double size)
{
    for (const QString& name : list.names)
        if (const std::optional<QFont> named = Fonts::named(name, size))
            return *named;
    return Fonts::system(size, list.fallbackWeight);
}

// One size for a text: shrunk in 6 % steps while wider than maxWidth, stopping at 10 points.
double fittedSize(const QString& text, const FontList& list, double nominal, double maxWidth, double kernRatio)
{
    if (nominal <= kSmallestSize)
        return kSmallestSize;
    double size = nominal;
    while (TypesetLine::make(text, font(list, size), Qt::white, kernRatio * size).width > maxWidth) {
        size *= 0.94;
        if (size <= kSmallestSize)
            break;
    }
    return std::max(size, kSmallestSize);
}

QImage canvas(double width, double height)
{
    if (width < 1 || height < 1)
        return {};
    return CardCanvas::make(QSizeF(std::ceil(width), std::ceil(height)));
}

// Lines centred on their ink, stacked from the top with a gap.
void drawStacked(QPainter& painter, const QList<TypesetLine>& lines, double width, double height, double margin,
                 double gap)
{
    double baseline = height - margin;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TypesetLine& line = lines[i];
        baseline -= (i == 0 ? 0 : lines[i - 1].descent + gap) + line.ascent;
        line.draw(painter, (width - line.width) / 2 - line.opticalLeft, baseline, height);
    }
}

}  // namespace

QImage editorial(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
                 const QSizeF& renderSize, bool emphasized)
{
    if (title.isEmpty())
        return {};
    const double s = std::min(renderSize.width(), renderSize.height());
    constexpr double kern = 0.16;
    const double titleSize = fittedSize(title, kEditorialFonts, 0.05 * s, 0.84 * renderSize.width(), kern);
    const QColor titleColor = emphasized ? OverlayRenderer::trimColor(theme) : QColor(Qt::white);
    QList<TypesetLine> lines{TypesetLine::make(title, font(kEditorialFonts, titleSize), titleColor, kern * titleSize)};
    if (subtitle && !subtitle->isEmpty()) {
        const double size = 0.026 * s;
        lines.append(TypesetLine::make(*subtitle, font(kEditorialFonts, size), CardColor::withAlpha(Qt::white, 0.88),
                                       kern * size));
    }

    const double margin = 0.03 * s;
    const double gap = 0.016 * s;
    double widest = 0;
    double textHeight = gap * double(lines.size() - 1);
    for (const TypesetLine& line : lines) {
        widest = std::max(widest, line.width);
        textHeight += line.height();
    }
    QImage image = canvas(widest + 2 * margin, textHeight + 2 * margin);
    if (image.isNull())
        return {};
    const double width = image.width();
    const double height = image.height();
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    const auto text = [&](QPainter& p) { drawStacked(p, lines, width, height, margin, gap); };
    // A wide soft shadow lifts the thin serifs off any picture; a tight one keeps their edges crisp.
    const QRectF whole(0, 0, width, height);
    CardShadow{CardColor::withAlpha(Qt::black, 0.95), QPointF(0, 0), 0.014 * s}.draw(painter, height, whole, text);
    CardShadow{CardColor::withAlpha(Qt::black, 0.45), QPointF(0, -0.0015 * s), 0.003 * s}.draw(painter, height, whole,
                                                                                            text);
    return image;
}

}  // namespace RirivHitText
