#pragma once

#include <QMessageBox>
#include <QString>

// An alert over a window whose message is never read as markup: it carries names of listings,
// folders and files, which are the user's own text. Window-modal, gone once closed.
namespace PlainAlert {

QMessageBox* make(QWidget* parent, const QString& title, const QString& message,
                  QMessageBox::Icon icon = QMessageBox::NoIcon);

}  // namespace PlainAlert
