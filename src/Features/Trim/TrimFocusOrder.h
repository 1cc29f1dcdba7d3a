#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The order in which Tab walks the trim sheet's controls: block by block as the sheet reads
// (its columns, then its bottom bar), and within a block row by row from the top, each row from
// the left. It is worked out at each press, since sections open and close and rows come and go.
// Main thread.
namespace TrimFocusOrder {

// The controls under these blocks that Tab can reach now, in reading order.
QList<QWidget*> chain(const QList<QPointer<QWidget>>& blocks);

// Whether a key press on `control` is the sheet's to handle first: the letters, punctuation and
// Escape everywhere but in a text field, the arrows on a button too; never Tab, Space or
// Return, which belong to the control.
bool sheetKeyFirst(const QWidget& control, int key);

}  // namespace TrimFocusOrder
