#include "Services/Composition/Cards/FittedText.h"

#include <algorithm>
#include <optional>

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// The sizes a text is tried at, largest first, as the shrinking rule steps them.
QList<double> sizes(const FittedText::Rules& rules)
{
    QList<double> out{rules.start};
    double size = rules.start;
    // Bounded: a start that is not a finite number or a step that never shrinks tries one size.
    while (size > rules.floor && rules.step > 0 && rules.step < 1 && out.size() < 200) {
        size *= rules.step;
        if (rules.clampToFloor)
            size = std::max(size, rules.floor);
        out.append(size);
    }
    return out;
}

// Where the text may break: the index of every run of spaces' first space.
QList<qsizetype> breaks(const QString& text)
{
    QList<qsizetype> out;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == u' ' && text[i - 1] != u' ')
            out.append(i);
    return out;
}

qsizetype skipSpaces(const QString& text, qsizetype at)
{
    while (at < text.size() && text[at] == u' ')
        ++at;
    return at;
}

struct Piece {
    qsizetype begin = 0;
    qsizetype end = 0;  // exclusive, trailing spaces left out
};

// The text laid into at most `maxLines` lines of at most `maxWidth` at `size`, filling each line
// with as many words as fit; none when a word or the rest of the text does not fit.
std::optional<QList<Piece>> wrapped(const QString& text, const FittedText::Face& face, double size, double maxWidth,
                                    int maxLines)
{
    const QList<qsizetype> at = breaks(text);
    QList<Piece> pieces;
    qsizetype begin = 0;
    while (begin < text.size()) {
        if (int(pieces.size()) == maxLines)
            return std::nullopt;
        // The longest run of whole words from `begin` that fits.
        std::optional<qsizetype> end;
        if (face(text.mid(begin), size).width <= maxWidth) {
            end = text.size();
        } else {
            for (qsizetype i = at.size() - 1; i >= 0; --i) {
                if (at[i] <= begin)
                    break;
                if (face(text.mid(begin, at[i] - begin), size).width <= maxWidth) {
                    end = at[i];
                    break;
                }
            }
        }
        if (!end)
            return std::nullopt;
        pieces.append({begin, *end});
        begin = skipSpaces(text, *end);
    }
    return pieces;
}

// The longest start of `text` that fits with "…" after it (at least one character).
QString elidedToFit(const QString& text, const FittedText::Face& face, double size, double maxWidth)
{
    qsizetype low = 1;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (face(text.left(mid).trimmed() + kEllipsis, size).width <= maxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low).trimmed() + kEllipsis;
}

}  // namespace

FittedText FittedText::fit(const QString& text, const Face& face, const Rules& rules)
{
    FittedText fitted;
    if (text.isEmpty())
        return fitted;
    const QList<double> tried = sizes(rules);

    // One line, shrunk.
    for (const double size : tried) {
        TypesetLine line = face(text, size);
        if (line.width <= rules.maxWidth) {
            fitted.lines = {std::move(line)};
            fitted.offsets = {0};
            fitted.size = size;
            return fitted;
        }
    }

    // Wrapped, as large as the lines then fit.
    const int maxLines = std::max(rules.maxLines, 1);
    if (maxLines > 1 && !breaks(text).isEmpty())
        for (const double size : tried)
            if (const auto pieces = wrapped(text, face, size, rules.maxWidth, maxLines)) {
                for (const Piece& piece : *pieces) {
                    fitted.lines.append(face(text.mid(piece.begin, piece.end - piece.begin), size));
                    fitted.offsets.append(piece.begin);
                }
                fitted.size = size;
                return fitted;
            }

    // At the smallest size: whole words while they fit, the last line cut short.
    const double size = tried.back();
    const QList<qsizetype> at = breaks(text);
    qsizetype begin = 0;
    fitted.size = size;
    fitted.elided = true;
    for (int line = 0; line < maxLines && begin < text.size(); ++line) {
        qsizetype end = -1;
        if (line + 1 < maxLines)
            for (qsizetype i = at.size() - 1; i >= 0 && at[i] > begin; --i)
                if (face(text.mid(begin, at[i] - begin), size).width <= rules.maxWidth) {
                    end = at[i];
                    break;
                }
        fitted.offsets.append(begin);
        if (end < 0) {
            // The last line, or a word too long for any line: what fits of the rest, then "…".
            const QString rest = text.mid(begin);
            TypesetLine whole = face(rest, size);
            if (whole.width <= rules.maxWidth) {
                fitted.lines.append(std::move(whole));
                fitted.elided = false;
            } else {
                fitted.lines.append(face(elidedToFit(rest, face, size, rules.maxWidth), size));
            }
            return fitted;
        }
        fitted.lines.append(face(text.mid(begin, end - begin), size));
        begin = skipSpaces(text, end);
    }
    return fitted;
}

double FittedText::width() const
{
    double widest = 0;
    for (const TypesetLine& line : lines)
        widest = std::max(widest, line.width);
    return widest;
}

double FittedText::height(double lineGap) const
{
    double total = lines.isEmpty() ? 0 : lineGap * double(lines.size() - 1);
    for (const TypesetLine& line : lines)
        total += line.height();
    return total;
}
