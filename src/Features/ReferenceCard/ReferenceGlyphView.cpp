/*
 * Draws one legend glyph through the artist's functions and fixes its widget to the size of the
 * slot. The static methods hold the arithmetic and work on any painter, while sizeHint and
 * paintEvent pass them the stored art, scale and artist.
 */
#include "Features/ReferenceCard/ReferenceGlyphView.h"

#include <QPainter>

#include <cmath>

ReferenceGlyphView::ReferenceGlyphView(ReferenceCard::Art art, qreal scale, GlyphArtist artist, QWidget* parent)
    : QWidget(parent)
    , m_art(std::move(art))
    , m_scale(scale)
    , m_artist(std::move(artist))
{
    setFixedSize(sizeHint());
}

QSizeF ReferenceGlyphView::slotSize(const ReferenceCard::Art& art, qreal scale, const GlyphArtist& artist)
{
    const QSizeF glyph = artist.size ? artist.size(art) : QSizeF();
    return {slotWidth * scale, glyph.height() * legendEnlargement * scale};
}

void ReferenceGlyphView::paintInSlot(QPainter& painter, QPointF topLeft, const ReferenceCard::Art& art, qreal scale,
                                     const GlyphArtist& artist)
{
    if (!artist.size || !artist.paint)
        return;
    const qreal factor = legendEnlargement * scale;
    const QSizeF glyph = artist.size(art);
    painter.save();
    // The shift comes before the enlargement and so is in the caller's units: at scale 1 a glyph
    // 40 wide is drawn 50 wide and starts at 84 - 50 = 34.
    painter.translate(topLeft.x() + slotWidth * scale - glyph.width() * factor, topLeft.y());
    painter.scale(factor, factor);
    artist.paint(painter, QPointF(0, 0), art);
    painter.restore();
}

QSize ReferenceGlyphView::sizeHint() const
{
    const QSizeF slot = slotSize(m_art, m_scale, m_artist);
    return {int(std::ceil(slot.width())), int(std::ceil(slot.height()))};
}

void ReferenceGlyphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintInSlot(painter, QPointF(0, 0), m_art, m_scale, m_artist);
}
