#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// Exports a copy of a file (a music track, a voice-over) where the user chooses, through a save
// dialog that does not block the window. The copy goes to a temporary file beside the target
// and is then renamed over it, so a failed copy keeps the file that was there; a failure says
// why in an alert.
namespace SaveCopy {

// Opens the dialog and answers it; it deletes itself once closed.
QFileDialog* ask(QWidget* parent, const QString& title, const QString& proposedName, const QString& source);

// What happens when the dialog closes: nothing without a chosen file; else the copy, and on a
// failure the reason, shown through `alert`. Answers whether a copy was made.
bool complete(bool accepted, const QString& destination, const QString& source,
              const std::function<void(const QString& reason)>& alert);

}  // namespace SaveCopy
