/*
 * Works out the Tab order from where the controls stand on screen, not from the order they were
 * created in. chain() takes the blocks in the caller's order, keeps the descendants that
 * tabReaches() accepts and has inRows() sort them by position. sheetKeyFirst() is separate: it
 * decides from the control's type and the key alone.
 */
#include "Features/Trim/TrimFocusOrder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace {

// The inner line edit of an editable combo box or a spin box takes focus by itself; skipping it
// keeps such a control to one stop.
bool insideComboBox(const QWidget& widget, const QWidget& block)
{
    for (const QWidget* up = widget.parentWidget(); up && up != &block; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up))
            return true;
    return false;
}

bool tabReaches(const QWidget& widget, const QWidget& block)
{
    // A scroll area and its viewport only hold controls.
    if (qobject_cast<const QAbstractScrollArea*>(&widget) || qobject_cast<const QAbstractScrollArea*>(widget.parentWidget()))
        return false;
    return widget.isVisible() && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) && !widget.focusProxy()
           && !insideComboBox(widget, block);
}

// Rows are the controls whose spans overlap from top to bottom; each row reads from the left.
QList<QWidget*> inRows(QList<QWidget*> controls, const QWidget& block)
{
    const auto placed = [&block](const QWidget* w) { return QRect(w->mapTo(&block, QPoint(0, 0)), w->size()); };
    // Sorting by middle rather than top lets controls of unequal height on one line stay
    // neighbours.
    std::ranges::stable_sort(controls, {}, [&](const QWidget* w) { return placed(w).center().y(); });
    QList<QWidget*> ordered;
    for (qsizetype first = 0; first < controls.size();) {
        const QRect lead = placed(controls[first]);
        qsizetype end = first + 1;
        // Each control is measured against the row's first one only, so overlaps cannot chain rows
        // together. QRect::bottom() is inclusive: a lead at y 10, 20 high, ends at 29, so a top of
        // 29 joins the row and 30 starts the next.
        while (end < controls.size() && placed(controls[end]).top() <= lead.bottom())
            ++end;
        QList<QWidget*> row = controls.mid(first, end - first);
        std::ranges::stable_sort(row, {}, [&](const QWidget* w) { return placed(w).left(); });
        ordered += row;
        first = end;
    }
    return ordered;
}

}  // namespace

namespace TrimFocusOrder {

QList<QWidget*> chain(const QList<QPointer<QWidget>>& blocks)
{
    QList<QWidget*> all;
    // Blocks must not nest, or the inner one's controls would be listed twice.
    for (const QPointer<QWidget>& block : blocks) {
        if (!block || !block->isVisible())
            continue;
        QList<QWidget*> controls;
        for (QWidget* widget : block->findChildren<QWidget*>())
            if (tabReaches(*widget, *block))
                controls.append(widget);
        all += inRows(std::move(controls), *block);
    }
    return all;
}

bool sheetKeyFirst(const QWidget& control, int key)
{
    // Tested before the key, so a text field keeps Escape and the arrows as well as the letters.
    if (qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QAbstractSpinBox*>(&control)
        || qobject_cast<const QTextEdit*>(&control) || qobject_cast<const QPlainTextEdit*>(&control))
        return false;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return false;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A slider or a menu moves by its arrows; a button has no use for them.
        return qobject_cast<const QAbstractButton*>(&control) != nullptr;
    default:
        return true;
    }
}

}  // namespace TrimFocusOrder
