#pragma once

#include "Models/Listing/ReferenceCard.h"

#include <QColor>
#include <QWidget>

class QPainter;

// One legend glyph drawn at a scale, right-aligned in a slot 84 wide at scale 1, so that the
// glyphs of a list end on one line. Every length and type size grows with the scale except the
// hairlines: the marker tile's dashed outline, the rail's corner and the room dots' rings stay
// as thin at any scale. Drawn as vectors afresh, never magnified. Main thread.
class ReferenceGlyphView : public QWidget {
    Q_OBJECT
public:
    ReferenceGlyphView(ReferenceCard::Art art, qreal scale, QWidget* parent = nullptr);

    static constexpr qreal slotWidth = 84;

    // The glyph's own size at this scale.
    static QSizeF glyphSize(const ReferenceCard::Art& art, qreal scale);
    // The slot at this scale: slotWidth·scale wide, as tall as the glyph.
    static QSizeF slotSize(const ReferenceCard::Art& art, qreal scale);
    // Draws the glyph with its top-left corner given; `secondary` is the surroundings' dimmed
    // text colour, which symbols and hollow room dots take.
    static void paintGlyph(QPainter& painter, QPointF topLeft, const ReferenceCard::Art& art, qreal scale,
                           QColor secondary);
    // Draws the glyph right-aligned in the slot whose top-left corner is given.
    static void paintInSlot(QPainter& painter, QPointF topLeft, const ReferenceCard::Art& art, qreal scale,
                            QColor secondary);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReferenceCard::Art m_art;
    qreal m_scale;
};
