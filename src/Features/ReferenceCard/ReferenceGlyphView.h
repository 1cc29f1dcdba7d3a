#pragma once

#include "Features/ReferenceCard/GlyphArtist.h"

#include <QWidget>

// One legend glyph in a slot 84 wide at scale 1, right-aligned, so the glyphs of a list end on
// one line. The drawing is the artist's, enlarged by the scale as vector drawing, never as an
// image. Main thread.
class ReferenceGlyphView : public QWidget {
    Q_OBJECT
public:
    ReferenceGlyphView(ReferenceCard::Art art, qreal scale, GlyphArtist artist, QWidget* parent = nullptr);

    static constexpr qreal slotWidth = 84;
    // The artist's glyphs are drawn for tiles; the legend shows them this much larger.
    static constexpr qreal legendEnlargement = 1.25;

    // The slot at this scale: slotWidth·scale wide, as tall as the glyph.
    static QSizeF slotSize(const ReferenceCard::Art& art, qreal scale, const GlyphArtist& artist);
    // Draws the glyph right-aligned in the slot whose top-left corner is given.
    static void paintInSlot(QPainter& painter, QPointF topLeft, const ReferenceCard::Art& art, qreal scale,
                            const GlyphArtist& artist);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReferenceCard::Art m_art;
    qreal m_scale;
    GlyphArtist m_artist;
};
