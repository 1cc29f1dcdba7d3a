/*
 * Wraps text into lines that fit a width, then places them in a frame. make fills each line with
 * as many whole words as fit, cutting a word only when it is too wide for a line of its own.
 * Callers size the frame from height() and pass it to placed, which steps down by the same line
 * heights and spacing.
 */
#include "Services/Composition/Cards/CardParagraph.h"

#include <QStringList>

namespace {

// A word wider than the frame is cut where it stops fitting, so nothing is set beyond the frame.
QStringList cutWord(const QString& word, const QFont& font, const QColor& color, double kern, double width)
{
    QStringList pieces;
    QString rest = word;
    while (!rest.isEmpty()) {
        // A piece takes at least one character even if that alone is too wide; otherwise the outer
        // loop would never end. With room for three, "ABCDEFG" becomes "ABC", "DEF" and "G".
        int length = 1;
        while (length < rest.size()
               && TypesetLine::make(rest.left(length + 1), font, color, kern).typographicWidth <= width)
            ++length;
        pieces.append(rest.left(length));
        rest = rest.mid(length);
    }
    return pieces;
}

}  // namespace

CardParagraph CardParagraph::make(const QString& text, const QFont& font, const QColor& color, double kern,
                                  double width)
{
    CardParagraph paragraph;
    const auto fits = [&](const QString& candidate) {
        return TypesetLine::make(candidate, font, color, kern).typographicWidth <= width;
    };
    for (const QString& hardLine : text.split(QLatin1Char('\n'))) {
        QString current;
        for (const QString& word : hardLine.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (fits(joined)) {
                current = joined;
                continue;
            }
            // Stops a first word that is too wide from leaving an empty line before it.
            if (!current.isEmpty())
                paragraph.lines.append(TypesetLine::make(current, font, color, kern));
            current.clear();
            if (fits(word)) {
                current = word;
                continue;
            }
            QStringList pieces = cutWord(word, font, color, kern, width);
            // The last piece stays open so that the next words can follow it on the same line.
            current = pieces.takeLast();
            for (const QString& piece : pieces)
                paragraph.lines.append(TypesetLine::make(piece, font, color, kern));
        }
        // Runs for an empty hard line as well, which keeps blank lines and guarantees a line for
        // first() below.
        paragraph.lines.append(TypesetLine::make(current, font, color, kern));
    }
    paragraph.lineSpacing = 0.14 * paragraph.lines.first().pointSize();
    return paragraph;
}

double CardParagraph::height() const
{
    double total = 0;
    for (const TypesetLine& line : lines)
        total += line.height();
    return total + lineSpacing * std::max<qsizetype>(lines.size() - 1, 0);
}

QList<BrandedCards::PlacedPiece> CardParagraph::placed(const QRectF& frame, Alignment alignment) const
{
    QList<BrandedCards::PlacedPiece> pieces;
    double top = frame.y() + frame.height();
    for (const TypesetLine& line : lines) {
        BrandedCards::PlacedPiece piece;
        piece.line = line;
        piece.x = alignment == Alignment::left ? frame.x() : frame.x() + (frame.width() - line.typographicWidth) / 2;
        // y is the baseline, one ascent below the line's top.
        piece.y = top - line.ascent;
        top -= line.height() + lineSpacing;
        pieces.append(piece);
    }
    return pieces;
}
