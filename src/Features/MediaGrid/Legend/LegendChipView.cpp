/*
 * Draws one key of the legend from left to right: the cap, then whichever of symbol, colour dot
 * and label the chip carries. sizeHint() and paintEvent() walk the same parts in the same order
 * with the same constants, so a part added to one must be added to the other or the label is cut
 * off.
 */
#include "Features/MediaGrid/Legend/LegendChipView.h"

#include "Features/Shell/Holidays.h"
#include "Features/MediaGrid/Tile/TileColours.h"
#include "Features/Shared/TileGlyphs.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kSpacing = 5;
constexpr qreal kSymbol = 11;
constexpr qreal kDot = 8;
constexpr qreal kCapMinText = 14;
constexpr double kQuaternary = 0.16;

QFont capFont() { return Fonts::system(11, QFont::DemiBold, Fonts::Design::monospaced); }
QFont labelFont() { return Fonts::system(11, QFont::Normal); }

// A short key still gets a cap of fair width: a text 7 wide counts as 14 and gives 24, one 20 wide
// gives 30. Both the hint and the painting take the cap from here.
QSizeF capSize(const QString& key)
{
    const QFontMetricsF metrics(capFont());
    return {std::max(kCapMinText, metrics.horizontalAdvance(key)) + 10, metrics.height() + 4};
}

}  // namespace

LegendChipView::LegendChipView(LegendChip chip, QWidget* parent) : QWidget(parent), m_chip(std::move(chip))
{
    setAccessibleName(m_chip.spokenName);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LegendChipView::sizeHint() const
{
    const QSizeF cap = capSize(m_chip.key);
    qreal width = cap.width();
    // Each part present brings its own gap in front, so an absent part leaves no hole.
    if (m_chip.symbol)
        width += kSpacing + kSymbol;
    if (m_chip.dot)
        width += kSpacing + kDot;
    if (m_chip.label)
        width += kSpacing + QFontMetricsF(labelFont()).horizontalAdvance(*m_chip.label);
    return {int(std::ceil(width)), int(std::ceil(cap.height()))};
}

void LegendChipView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal mid = height() / 2.0;
    const QSizeF capSide = capSize(m_chip.key);
    const QRectF cap(QPointF(0, mid - capSide.height() / 2), capSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TextTone::of(this, kQuaternary / 2));
    painter.drawRoundedRect(cap, 4, 4);
    painter.setPen(QPen(TextTone::of(this, kQuaternary), 1));
    painter.setBrush(Qt::NoBrush);
    // The outline is drawn half a pixel further in, as a pen 1 wide straddles its path and would
    // otherwise spill over the cap's edge; the corner radius shrinks by the same half.
    painter.drawRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    painter.setFont(capFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(cap, Qt::AlignCenter | Qt::TextSingleLine, m_chip.key);
    // From here x is where the next part starts, gap included; each part drawn moves it on by its
    // own width and one more gap.
    qreal x = cap.right() + kSpacing;
    if (m_chip.symbol) {
        TileGlyphs::paint(painter, QRectF(x, mid - kSymbol / 2, kSymbol, kSymbol), *m_chip.symbol,
                          Holidays::currentAccent());
        x += kSymbol + kSpacing;
    }
    if (m_chip.dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(TileColours::label(*m_chip.dot));
        painter.drawEllipse(QRectF(x, mid - kDot / 2, kDot, kDot));
        x += kDot + kSpacing;
    }
    if (m_chip.label) {
        painter.setFont(labelFont());
        painter.setPen(TextTone::of(this, TextTone::secondary));
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         *m_chip.label);
    }
}
