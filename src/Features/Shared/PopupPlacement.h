#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a popup drops from the control that opens it: below the control with their left edges
// together, moved left as far as it takes to end at the screen's edge, opened above the control
// when there is no room below, and in no case outside the screen's available area (the desktop's
// panels excluded). Thread: main.
namespace PopupPlacement {

// The popup's top-left corner for a control's rectangle and the room on the screen, both in
// global coordinates.
QPoint below(const QRect& control, const QSize& popup, const QRect& room);

// The same for a control on its screen; without a screen, simply below the control.
QPoint below(const QWidget* control, const QSize& popup);

}  // namespace PopupPlacement
