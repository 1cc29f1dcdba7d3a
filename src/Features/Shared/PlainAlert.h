#pragma once

#include <QMessageBox>
#include <QPushButton>
#include <QString>

// An alert over a window whose message is never read as markup: it carries names of listings,
// folders and files, which are the user's own text. Window-modal, gone once closed.
namespace PlainAlert {

QMessageBox* make(QWidget* parent, const QString& title, const QString& message,
                  QMessageBox::Icon icon = QMessageBox::NoIcon);

// Gives a confirmation of an action that destroys something its button and a Cancel button
// (`cancelText`, if given), and the keyboard to Cancel: Return and Escape both keep what is
// there, so only a deliberate choice of the action goes ahead. Answers the action's button.
QPushButton* addDestructiveChoice(QMessageBox& box, const QString& action, const QString& cancelText = {});

}  // namespace PlainAlert
