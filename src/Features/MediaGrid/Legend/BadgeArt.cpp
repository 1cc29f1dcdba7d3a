/*
 * Measures and draws the reference card's glyphs. A caller asks size for the room a glyph needs
 * and then calls paint, which takes its box from the same size function, so the measured and the
 * drawn extent match. That holds only while both use the same fonts, text and paddings, which is
 * why these are shared helpers and constants. A new kind of art needs a case in both switches.
 */
#include "Features/MediaGrid/Legend/BadgeArt.h"

#include "Features/Shared/GlyphTintColour.h"
#include "Features/Shared/TileGlyphs.h"
#include "Features/MediaGrid/Tile/TilePainter.h"
#include "Platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace BadgeArt {

namespace {

using ReferenceCard::Art;

constexpr qreal kSymbolSide = 12;
constexpr qreal kRailWidth = 22;
constexpr qreal kRailHeight = 3;
constexpr qreal kRoomSpacing = 2;
// A sample digit for the number badge, used by both size and paint; the art's own text plays no
// part for that kind.
const QString kNumber = QStringLiteral("3");

QFont monoFont(double size) { return Fonts::system(size, QFont::Bold, Fonts::Design::monospaced); }
QFont chipFont() { return monoFont(8); }
QFont capsuleFont() { return Fonts::system(8, QFont::Bold); }
QFont markerFont() { return monoFont(7); }
QFont numberFont() { return Fonts::system(10, QFont::Bold); }

using GlyphTintColour::faded;

const QList<QChar>& roomLetters()
{
    static const QList<QChar> letters = {QLatin1Char('C'), QLatin1Char('R'), QLatin1Char('P')};
    return letters;
}

QSizeF markerSize(const QString& text)
{
    const QFontMetricsF metrics(markerFont());
    // The text is drawn centred, so the extra 6 leaves 3 on each side for the dashed frame.
    return {metrics.horizontalAdvance(text) + 6, metrics.height() + 6};
}

QSizeF roomsSize()
{
    const QFontMetricsF metrics(markerFont());
    qreal width = 0;
    for (QChar letter : roomLetters())
        width += metrics.horizontalAdvance(letter);
    // There is a gap between letters but none after the last: three letters have two gaps, adding
    // 2 × 2 = 4.
    return {width + kRoomSpacing * (roomLetters().size() - 1), metrics.height()};
}

// These two symbols have a mark cut out of a filled circle, so paint must also pass them the
// ground colour.
bool isCircleMark(const QString& symbol)
{
    return symbol == QLatin1String("checkmark.circle.fill") || symbol == QLatin1String("plus.circle.fill");
}

}  // namespace

QString shortMeaning(const QString& meaning)
{
    // Returns in its first round, so only the first non-empty piece counts: "Kept — used in the
    // film" gives "Kept". SkipEmptyParts passes over a dash at the very start. A first piece of
    // nothing but spaces and tabs gives an empty string, as does an empty meaning.
    for (const QString& piece : meaning.split(QChar(0x2014), Qt::SkipEmptyParts)) {
        qsizetype from = 0;
        qsizetype to = piece.size();
        const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
        while (from < to && blank(piece[from]))
            ++from;
        while (to > from && blank(piece[to - 1]))
            --to;
        return piece.mid(from, to - from);
    }
    return {};
}

QColor colour(const ReferenceCard::GlyphTint& tint)
{
    return GlyphTintColour::of(tint);
}

QSizeF size(const Art& art)
{
    switch (art.kind) {
    case Art::Kind::symbol: return {kSymbolSide, kSymbolSide};
    case Art::Kind::chip: return TilePainter::capsuleSize(art.text, chipFont(), 4, 2);
    case Art::Kind::capsule: return TilePainter::capsuleSize(art.text, capsuleFont(), 4, 2);
    case Art::Kind::markerTile: return markerSize(art.text);
    case Art::Kind::rail: return {kRailWidth, kRailHeight};
    case Art::Kind::numberBadge: return TilePainter::capsuleSize(kNumber, numberFont(), 6, 2);
    case Art::Kind::rooms: return roomsSize();
    }
    return {};
}

void paint(QPainter& painter, QPointF topLeft, const Art& art, const Inks& inks)
{
    const QRectF box(topLeft, size(art));
    // The cases change pen, brush and font freely; the restore at the end gives the caller's
    // painter back as it was, so every case must break and not return.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (art.kind) {
    case Art::Kind::symbol:
        if (isCircleMark(art.text))
            TileGlyphs::paintCircleMark(painter, box, art.text, inks.accent, inks.ground);
        else
            TileGlyphs::paint(painter, box, art.text, inks.accent);
        break;
    case Art::Kind::chip:
        TilePainter::drawTextCapsule(painter, box, art.text, chipFont(), colour(art.tint), Qt::white);
        break;
    case Art::Kind::capsule:
        // A capsule takes both its colours from the card, while a chip pairs its tint with a fixed
        // white.
        TilePainter::drawTextCapsule(painter, box, art.text, capsuleFont(), colour(art.background),
                                     colour(art.tint));
        break;
    case Art::Kind::markerTile: {
        const QColor ink = colour(art.tint);
        QPen dashed(faded(ink, 0.7), 1);
        // Dash lengths count in pen widths; at width 1 that is 3 drawn and 2 left open.
        dashed.setDashPattern({3, 2});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        // A pen of width 1 straddles its path, so moving the path in by 0.5 keeps the whole stroke
        // inside the box.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.setFont(markerFont());
        painter.setPen(ink);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, art.text);
        break;
    }
    case Art::Kind::rail:
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(colour(art.tint), 0.9));
        // The radius is half the rail's height of 3, which makes its ends fully round.
        painter.drawRoundedRect(box, 1.5, 1.5);
        break;
    case Art::Kind::numberBadge:
        TilePainter::drawTextCapsule(painter, box, kNumber, numberFont(), faded(Qt::black, 0.6), Qt::white);
        break;
    case Art::Kind::rooms: {
        painter.setFont(markerFont());
        painter.setPen(inks.secondary);
        const QFontMetricsF metrics(markerFont());
        qreal x = box.left();
        for (QChar letter : roomLetters()) {
            const qreal width = metrics.horizontalAdvance(letter);
            painter.drawText(QRectF(x, box.top(), width, box.height()), Qt::AlignCenter, QString(letter));
            // Advances by the same widths and spacing that roomsSize adds up, so the last letter
            // ends at the box's right edge.
            x += width + kRoomSpacing;
        }
        break;
    }
    }
    painter.restore();
}

}  // namespace BadgeArt
