#pragma once

#include "Support/DiagnosticsReport.h"

class QMessageBox;
class QWidget;

// "Report a Problem…": the prefilled draft in the user's mail program, or, where no mail program
// takes it, an alert that says so and offers the draft's text to copy. Main thread.
namespace ProblemReport {

// Opens the draft with open (the desktop's opener when none is given). When it cannot be opened,
// shows the alert over parent without blocking and returns it (it deletes itself on close);
// returns null when the draft opened.
QMessageBox* send(QWidget* parent, const DiagnosticsReport::UrlOpener& open = {});

}  // namespace ProblemReport
