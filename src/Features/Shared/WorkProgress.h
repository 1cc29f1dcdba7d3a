#pragma once

#include <QString>

class QProgressDialog;
class QWidget;

// The dialog of long work done off the main thread: window-modal over `window`, shown only when
// the work takes longer than a moment, with Cancel; it stays up until the work itself ends it.
namespace WorkProgress {

QProgressDialog* open(QWidget* window, const QString& title, int total);

}  // namespace WorkProgress
