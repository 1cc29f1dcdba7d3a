/*
 * Fits one text into a width, first by splitting it at a comma and then by shrinking the type.
 * fittedLines measures the text at full size, lets candidates pick the split once at that size,
 * then steps the size down until the widest line fits. fittingLine typesets every measurement and
 * every result, so both use the same font and kerning.
 */
#include "Services/Composition/Cards/BrandedCards.h"

#include <QStringList>

#include <algorithm>

namespace BrandedCards {

namespace {

// Kerning is a share of the size, so a smaller line keeps the proportions of the full-size one.
TypesetLine fittingLine(const QString& text, const QFont& font, double size, const QColor& color, double kernRatio)
{
    QFont sized(font);
    sized.setPointSizeF(size);
    return TypesetLine::make(text, sized, color, kernRatio * size);
}

double widest(const QList<TypesetLine>& lines)
{
    double width = 0;
    for (const TypesetLine& line : lines)
        width = std::max(width, line.width);
    return width;
}

// The whole text, or its two halves around the ", " that leaves the narrower wider half (the
// earlier of equals); the separator at the break is dropped.
QStringList candidates(const QString& text, const QFont& font, double size, const QColor& color, double kernRatio)
{
    const QString separator = QStringLiteral(", ");
    const QStringList parts = text.split(separator);
    if (parts.size() < 2)
        return {text};
    QStringList best;
    double bestWidth = 0;
    // For "A, B, C" this compares "A" / "B, C" with "A, B" / "C".
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringList halves = {parts.mid(0, i).join(separator), parts.mid(i).join(separator)};
        const double width = std::max(fittingLine(halves[0], font, size, color, kernRatio).width,
                                      fittingLine(halves[1], font, size, color, kernRatio).width);
        // The isEmpty test lets the first pair in while bestWidth is still 0.
        if (best.isEmpty() || width < bestWidth) {
            best = halves;
            bestWidth = width;
        }
    }
    return best;
}

}  // namespace

QList<TypesetLine> fittedLines(const QString& text, const QFont& font, const QColor& color, double maxWidth,
                               double kernRatio)
{
    const double size = TypesetLine::sizeOf(font);
    const TypesetLine whole = fittingLine(text, font, size, color, kernRatio);
    if (whole.width <= maxWidth)
        return {whole};
    const QStringList texts = candidates(text, font, size, color, kernRatio);
    const auto at = [&](double factor) {
        QList<TypesetLine> lines;
        for (const QString& candidate : texts)
            lines.append(fittingLine(candidate, font, factor * size, color, kernRatio));
        return lines;
    };
    // 1.00, 0.95, … 0.35: fourteen sizes, counted in whole steps so no rounding skips one.
    for (int step = 0; step < 14; ++step) {
        QList<TypesetLine> lines = at(1.0 - 0.05 * step);
        if (widest(lines) <= maxWidth)
            return lines;
    }
    // The last size is returned without measuring it, so a very long text can still come out wider
    // than maxWidth.
    return at(0.30);
}

}  // namespace BrandedCards
