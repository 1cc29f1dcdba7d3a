/*
 * Draws the small sample glyph of a reference card: a symbol, a text pill, a dashed marker, a
 * rail, a number badge or a strip of room dots. Measuring and painting are static and share the
 * same fonts and paddings, so the box a glyph is drawn in is the one that was measured for it. A
 * glyph sits at the right edge of a slot whose width is fixed for a given scale, which lines up
 * glyphs of different widths. The widget only sizes itself to that slot and paints into it.
 */
#include "Features/Shared/ReferenceGlyphView.h"

#include "Features/Shared/GlyphTintColour.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shared/TileGlyphs.h"
#include "Platform/Fonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

using ReferenceCard::Art;
using GlyphTintColour::faded;

constexpr qreal kRoomDotSide = 14;
constexpr qreal kRoomDotGap = 3;

// A font together with the space around its text, already multiplied by the scale.
struct PaddedText {
    QFont font;
    qreal padX;
    qreal padY;
};

QFont glyphFont(qreal size, QFont::Weight weight, bool monospaced = false)
{
    return Fonts::system(size, weight, monospaced ? Fonts::Design::monospaced : Fonts::Design::standard);
}

QFont markerTileFont(qreal s)
{
    QFont font = glyphFont(10 * s, QFont::Bold, true);
    // The spacing is an absolute distance and does not grow with the scale; the marker's centring
    // in paintGlyph relies on this value.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return font;
}

// The text glyphs: their font and padding at scale s.
PaddedText paddedText(Art::Kind kind, qreal s)
{
    switch (kind) {
    case Art::Kind::chip: return {glyphFont(11 * s, QFont::Bold, true), 6 * s, 2.5 * s};
    case Art::Kind::capsule: return {glyphFont(11 * s, QFont::Bold), 7 * s, 2.5 * s};
    // Stands for the marker tile; the callers ask only for the three kinds that hold text.
    default: return {markerTileFont(s), 7 * s, 5 * s};
    }
}

QSizeF paddedSize(const QString& text, const PaddedText& p)
{
    const QFontMetricsF metrics(p.font);
    // The advance counts the letter spacing after the last letter as well, so a marker tile is 1.2
    // wider than its visible letters and padding.
    return {metrics.horizontalAdvance(text) + 2 * p.padX, metrics.height() + 2 * p.padY};
}

// A symbol is as tall as a line of the font it is set in.
qreal symbolSide(qreal s)
{
    return QFontMetricsF(glyphFont(15 * s, QFont::DemiBold)).height();
}

void drawCapsule(QPainter& painter, const QRectF& box, const QColor& fill)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

void drawCentred(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& ink)
{
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// A symbol in a see-through colour is drawn whole and then faded, so where its strokes and fills
// overlap it is no darker; a filled circle's mark is cut out of the disc, showing what lies
// under it.
void drawSymbol(QPainter& painter, const QRectF& box, const QString& symbol, const QColor& ink)
{
    // Pixels of the layer per unit of the box: on a screen of ratio 2 with the painter scaled by
    // 1.5, an 18 unit box gets 54 pixels. Neither factor goes below 1, and the absolute value
    // allows for a mirrored painter.
    const qreal ratio = std::max<qreal>(1, painter.device() ? painter.device()->devicePixelRatioF() : 1) *
                        std::max<qreal>(1, std::abs(painter.transform().m11()));
    // Rounded up so that a fractional box does not lose its last row or column of pixels.
    QImage layer(QSize(int(std::ceil(box.width() * ratio)), int(std::ceil(box.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QColor solid = ink;
    solid.setAlphaF(1);
    {
        // This painter lives in its own block so that it has finished with the layer before the
        // layer is drawn.
        QPainter on(&layer);
        on.setRenderHint(QPainter::Antialiasing);
        on.scale(ratio, ratio);
        const QRectF area(QPointF(), box.size());
        if (symbol.endsWith(QLatin1String(".circle.fill"))) {
            // Source mode replaces pixels instead of blending, which is what lets a transparent
            // mark cut a hole; blended over the disc it would leave no trace.
            on.setCompositionMode(QPainter::CompositionMode_Source);
            TileGlyphs::paintCircleMark(on, area, symbol, solid, Qt::transparent);
        } else {
            TileGlyphs::paint(on, area, symbol, solid);
        }
    }
    // Multiplies the opacity already set on the painter. It is not put back here: paintGlyph's
    // save and restore around the call do that.
    painter.setOpacity(painter.opacity() * ink.alphaF());
    painter.drawImage(box, layer);
}

void drawRoomDot(QPainter& painter, QPointF topLeft, QChar letter, bool filled, qreal s, const QColor& secondary)
{
    const QRectF frame(topLeft, QSizeF(kRoomDotSide * s, kRoomDotSide * s));
    // A filled dot gets an outline of strength 0, leaving just its dark disc; a hollow one shows
    // only the outline and the letter.
    painter.setPen(QPen(faded(secondary, filled ? 0 : 0.6), 1));
    painter.setBrush(filled ? faded(Qt::black, 0.6) : QColor(Qt::transparent));
    painter.drawEllipse(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    drawCentred(painter, frame, QString(letter), glyphFont(8 * s, QFont::Bold, true), filled ? QColor(Qt::white) : secondary);
}

}  // namespace

ReferenceGlyphView::ReferenceGlyphView(ReferenceCard::Art art, qreal scale, QWidget* parent)
    : QWidget(parent)
    , m_art(std::move(art))
    , m_scale(scale)
{
    // Uses the stored art and scale, which are set by now; the parameter has been moved from.
    setFixedSize(sizeHint());
}

// The glyph's natural size at scale s, used both to lay out the slot and as the box to paint in. A
// change to a kind's drawing has to be matched here.
QSizeF ReferenceGlyphView::glyphSize(const Art& art, qreal s)
{
    switch (art.kind) {
    case Art::Kind::symbol: return {symbolSide(s), symbolSide(s)};
    case Art::Kind::chip:
    case Art::Kind::capsule:
    case Art::Kind::markerTile: return paddedSize(art.text, paddedText(art.kind, s));
    case Art::Kind::rail: return {44 * s, 3.5 * s};
    case Art::Kind::numberBadge: return {20 * s, 20 * s};
    // Three dots and the two gaps between them: 3 * 14 + 2 * 3 = 48 wide at scale 1.
    case Art::Kind::rooms: return {(3 * kRoomDotSide + 2 * kRoomDotGap) * s, kRoomDotSide * s};
    }
    return {};
}

QSizeF ReferenceGlyphView::slotSize(const Art& art, qreal s)
{
    // The width is the same for every kind, while the height follows the glyph.
    return {slotWidth * s, glyphSize(art, s).height()};
}

void ReferenceGlyphView::paintGlyph(QPainter& painter, QPointF topLeft, const Art& art, qreal s, QColor secondary)
{
    const QRectF box(topLeft, glyphSize(art, s));
    // Pen, brush, font, hints and opacity all change below; the restore at the end hands the
    // painter back as it came.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (art.kind) {
    case Art::Kind::symbol:
        drawSymbol(painter, box, art.text, secondary);
        break;
    case Art::Kind::chip:
        drawCapsule(painter, box, GlyphTintColour::of(art.tint));
        drawCentred(painter, box, art.text, paddedText(art.kind, s).font, Qt::white);
        break;
    case Art::Kind::capsule:
        drawCapsule(painter, box, GlyphTintColour::of(art.background));
        drawCentred(painter, box, art.text, paddedText(art.kind, s).font, GlyphTintColour::of(art.tint));
        break;
    case Art::Kind::markerTile: {
        const QColor ink = GlyphTintColour::of(art.tint);
        QPen dashed(faded(ink, 0.65), 1);
        // Dash lengths count in pen widths, and the pen is 1 wide, so this gives 3 drawn and 2.5
        // left open at any scale.
        dashed.setDashPattern({3, 2.5});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // The letter spacing follows the last letter too: the letters are centred without it.
        drawCentred(painter, box.translated(0.6, 0), art.text, paddedText(art.kind, s).font, ink);
        break;
    }
    case Art::Kind::rail:
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(GlyphTintColour::of(art.tint), 0.9));
        painter.drawRoundedRect(box, 2, 2);
        break;
    case Art::Kind::numberBadge:
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(GlyphTintColour::systemBlue(), 0.75));
        painter.drawEllipse(box);
        // The badge is a sample and shows the same number whatever the card's text.
        drawCentred(painter, box, QStringLiteral("1"), glyphFont(12 * s, QFont::Bold), Qt::white);
        break;
    case Art::Kind::rooms: {
        // An example of a tile's room strip: the room in use filled, two others hollow.
        const QChar letters[] = {u'C', u'R', u'P'};
        // At scale 1 the dots start at 0, 17 and 34, so the last one ends at 48, the width
        // glyphSize gives.
        for (int i = 0; i < 3; ++i)
            drawRoomDot(painter, box.topLeft() + QPointF(i * (kRoomDotSide + kRoomDotGap) * s, 0), letters[i], i == 0, s,
                        secondary);
        break;
    }
    }
    painter.restore();
}

void ReferenceGlyphView::paintInSlot(QPainter& painter, QPointF topLeft, const Art& art, qreal s, QColor secondary)
{
    // Right-aligned: the left edge is the slot's right edge less the glyph's width. A glyph wider
    // than the slot would therefore reach out to the left of it.
    paintGlyph(painter, QPointF(topLeft.x() + slotWidth * s - glyphSize(art, s).width(), topLeft.y()), art, s, secondary);
}

QSize ReferenceGlyphView::sizeHint() const
{
    const QSizeF slot = slotSize(m_art, m_scale);
    // Rounded up to whole units so nothing is cut off: a rail 3.5 high at scale 1 gets a widget 4
    // high.
    return {int(std::ceil(slot.width())), int(std::ceil(slot.height()))};
}

void ReferenceGlyphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The tone is looked up at each paint, not stored, so a repaint picks up the tone in force at
    // that time.
    paintInSlot(painter, QPointF(0, 0), m_art, m_scale, TextTone::of(this, TextTone::secondary));
}
