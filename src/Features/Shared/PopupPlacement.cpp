/*
 * Computes a popup's top-left corner in global coordinates; the widget overload finds the
 * rectangle and screen, then defers to the rectangle one.
 */
#include "Features/Shared/PopupPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace PopupPlacement {

QPoint below(const QRect& control, const QSize& popup, const QRect& room)
{
    QPoint at(control.left(), control.bottom() + 1);
    if (room.isEmpty())
        return at;
    // Past the bottom: above the control, where there is more room of the two.
    if (at.y() + popup.height() > room.bottom() + 1) {
        // With room from 0 to 1080 and a control from 700 to 730, a popup 400 high would end at
        // 1130; 700 above beats 350 below, so it opens at 300.
        const int above = control.top() - room.top();
        const int underneath = room.bottom() + 1 - (control.bottom() + 1);
        if (above > underneath)
            at.setY(control.top() - popup.height());
    }
    // std::max keeps the bounds in order for std::clamp; an oversized popup is pinned to the left
    // or top edge.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - popup.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - popup.height())));
    return at;
}

QPoint below(const QWidget* control, const QSize& popup)
{
    const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QScreen* screen = QGuiApplication::screenAt(global.center());
    if (!screen)
        screen = control->screen();
    return below(global, popup, screen ? screen->availableGeometry() : QRect());
}

}  // namespace PopupPlacement
