/*
 * Paints a chevron, a picture and a caption as one button and keeps its accessible name in step
 * with the open state. The toggle does not open or close itself on a click: its owner calls
 * setOpen(), which changes the name and asks for a repaint.
 */
#include "Features/MediaGrid/Legend/LegendToggle.h"

#include "Features/Shared/TileGlyphs.h"
#include "Features/Shared/DisclosureChevron.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr qreal kChevron = 8.5;
constexpr qreal kIcon = 10;
constexpr qreal kSpacing = 6;

QFont captionFont() { return Fonts::system(10, QFont::Bold); }

}  // namespace

LegendToggle::LegendToggle(QString symbol, QString title, QWidget* parent)
    : QAbstractButton(parent), m_symbol(std::move(symbol)), m_title(std::move(title))
{
    // A click leaves the keyboard with the grid; Tab still reaches it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // m_open is already false here, yet the call is needed: it gives the button its first
    // accessible name.
    setOpen(false);
}

void LegendToggle::setOpen(bool open)
{
    // An unchanged state is skipped only once a name exists, or the constructor's call would do
    // nothing.
    if (open == m_open && !accessibleName().isEmpty())
        return;
    m_open = open;
    setAccessibleName(QStringLiteral("%1 legend, %2")
                          .arg(m_title, open ? QStringLiteral("expanded") : QStringLiteral("collapsed")));
    update();
}

QSize LegendToggle::sizeHint() const
{
    const qreal text = QFontMetricsF(captionFont()).horizontalAdvance(m_title);
    // The width does not depend on the open state, so opening needs a repaint but no new layout. A
    // caption 30 wide gives 8.5 + 6 + 10 + 6 + 30 = 60.5, so 61.
    return {int(std::ceil(kChevron + kSpacing + kIcon + kSpacing + text)), 20};
}

void LegendToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = TextTone::of(this, TextTone::secondary);
    const qreal mid = height() / 2.0;
    DisclosureChevron::paint(painter, {kChevron / 2, mid}, m_open ? 90 : 0, secondary);
    qreal x = kChevron + kSpacing;
    TileGlyphs::paint(painter, QRectF(x, mid - kIcon / 2, kIcon, kIcon), m_symbol, secondary);
    x += kIcon + kSpacing;
    painter.setFont(captionFont());
    painter.setPen(secondary);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     m_title);
}
