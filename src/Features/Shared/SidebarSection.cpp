/*
 * Lays the content out between the side insets and paints the card behind it, both from the same
 * outerInset so that they line up.
 */
#include "Features/Shared/SidebarSection.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

SidebarSection::SidebarSection(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(outerInset, 0, outerInset, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

QRect SidebarSection::panelRect() const
{
    // A widget 240 wide has a card 224 wide starting at x = 8; the height is left whole.
    return rect().adjusted(outerInset, 0, -outerInset, 0);
}

void SidebarSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = panelRect();
    QPainterPath shape;
    shape.addRoundedRect(panel, cornerRadius, cornerRadius);
    painter.fillPath(shape, QColor::fromRgbF(1, 1, 1, 0.045f));
    // The whole line lies inside the card: the outline is inset by half its width.
    constexpr qreal line = 1;
    // The radius shrinks by the same half width, 9 to 8.5, which keeps the outline's corners
    // concentric with the card's.
    QPainterPath outline;
    outline.addRoundedRect(panel.adjusted(line / 2, line / 2, -line / 2, -line / 2), cornerRadius - line / 2,
                           cornerRadius - line / 2);
    painter.strokePath(outline, QPen(QColor::fromRgbF(1, 1, 1, 0.11f), line));
}
