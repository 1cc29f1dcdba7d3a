#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// "About Quintara": the program's version and the libraries it ships with, each with its version
// and licence, as plain text. Main thread.
namespace AboutBox {

QString text();
// Window-modal over parent, gone once closed; Escape closes it.
QMessageBox* show(QWidget* parent);

}  // namespace AboutBox
