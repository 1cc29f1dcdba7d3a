#pragma once

#include <QString>

class QWidget;

// An empty, named area of a window that a later view fills: the view goes into its layout.
namespace ViewSlot {

QWidget* make(const QString& name, QWidget* parent = nullptr);
// Discards whatever view fills the slot.
void clear(QWidget& slot);

}  // namespace ViewSlot
