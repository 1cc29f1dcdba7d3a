#pragma once

#include <QColor>

// The standard signal colours of the dark look, as the ledger's dots, gauges and budget lines
// use them; the purple is also the listing rows' and the grid's.
namespace SignalColors {

inline QColor red() { return {255, 69, 58}; }
inline QColor orange() { return {255, 159, 10}; }
inline QColor yellow() { return {255, 214, 10}; }
inline QColor green() { return {50, 215, 75}; }
inline QColor gray() { return {152, 152, 157}; }
inline QColor purple() { return {191, 90, 242}; }

}  // namespace SignalColors
