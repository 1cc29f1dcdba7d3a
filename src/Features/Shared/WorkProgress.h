#pragma once

#include <QString>

class QProgressDialog;
class QWidget;

// The dialog of long work done off the main thread: window-modal over `window`, shown only when
// the work takes longer than a moment, with Cancel; it stays up until the work itself ends it.
//
// A shown modal dialog lets events run inside its setValue, and one of them may be the work's
// end. So the dialog is only ever told its count through show() and only ever ended through
// end(): an end that arrives inside a show() hides the dialog at once and frees it only once
// that show() has returned, and a show() after the end does nothing.
namespace WorkProgress {

QProgressDialog* open(QWidget* window, const QString& title, int total);

// "done of total" with its wording; nothing once the dialog has ended or is gone.
void show(QProgressDialog* dialog, const QString& label, int done, int total);

// Hides the dialog and frees it once no call into it runs; none for a null dialog. Whether the
// user cancelled is read before this.
void end(QProgressDialog* dialog);

// Whether end() has been called on it: its pointer may still be valid for a moment.
bool hasEnded(const QProgressDialog* dialog);

}  // namespace WorkProgress
