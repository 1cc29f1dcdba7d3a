/*
 * Draws an inspector tab entirely from the Look last given to setLook(), so a click changes
 * nothing in the drawing until the owner sends a new look.
 */
#include "Features/ProjectEditor/FolderTabButton.h"

#include "Features/Shared/AccessibleRole.h"
#include "Features/Shared/EditorGlyph.h"
#include "Features/ProjectEditor/TabShape.h"
#include "Features/Shared/TextTone.h"

#include <QPainter>

FolderTabButton::FolderTabButton(InspectorTab tab, QWidget* parent)
    : QAbstractButton(parent)
    , m_tab(tab)
{
    setCheckable(true);
    AccessibleRole::assign(this, AccessibleRole::Kind::tab);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setMinimumHeight(34);
    setMaximumHeight(34);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Gives the button its accessible name from the start. The empty look is neither selected nor
    // configured, so its unset colours are not used.
    setLook({});
}

void FolderTabButton::setLook(const Look& look)
{
    m_look = look;
    setChecked(look.selected);
    setAccessibleName(InspectorTabs::accessibleName(m_tab, look.configured));
    update();
}

void FolderTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (m_look.selected) {
        painter.fillPath(TabShape::outline(box, 7), m_look.fill);
    }
    const QColor ink = m_look.selected ? m_look.accent : TextTone::of(this, TextTone::secondary);
    constexpr qreal side = 15;
    EditorGlyph::paint(painter, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
                       InspectorTabs::symbol(m_tab), ink);
    if (m_look.configured) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_look.accent);
        // The dot keeps 6 pixels from the right edge and 5 from the top: in a box 34 wide it spans
        // 23 to 28 across and 5 to 10 down.
        painter.drawEllipse(QRectF(box.right() - 6 - 5, box.top() + 5, 5, 5));
    }
}
