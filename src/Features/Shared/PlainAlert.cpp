/*
 * Builds message boxes set to delete themselves on close; make() returns one without showing it,
 * and addDestructiveChoice() can then add its two buttons.
 */
#include "Features/Shared/PlainAlert.h"

#include <QPushButton>

namespace PlainAlert {

QMessageBox* make(QWidget* parent, const QString& title, const QString& message, QMessageBox::Icon icon)
{
    auto* box = new QMessageBox(parent);
    box->setIcon(icon);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    return box;
}

QPushButton* addDestructiveChoice(QMessageBox& box, const QString& action, const QString& cancelText)
{
    QPushButton* destroy = box.addButton(action, QMessageBox::DestructiveRole);
    // An empty cancelText takes Qt's standard Cancel button, with Qt's own label; any other text
    // gets a button with the reject role.
    QPushButton* cancel =
        cancelText.isEmpty() ? box.addButton(QMessageBox::Cancel) : box.addButton(cancelText, QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    return destroy;
}

}  // namespace PlainAlert
