#include "Features/Shared/PlainAlert.h"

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

}  // namespace PlainAlert
