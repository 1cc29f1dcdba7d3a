#include "Features/Shared/WorkProgress.h"

#include <QProgressDialog>

namespace WorkProgress {

QProgressDialog* open(QWidget* window, const QString& title, int total)
{
    auto* dialog = new QProgressDialog(title, QStringLiteral("Cancel"), 0, total, window);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(400);
    dialog->setValue(0);
    return dialog;
}

}  // namespace WorkProgress
