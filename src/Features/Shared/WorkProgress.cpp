#include "Features/Shared/WorkProgress.h"

#include <QProgressDialog>
#include <QVariant>

namespace WorkProgress {

namespace {

// Kept on the dialog itself, so that every holder of a pointer to it sees the same state.
constexpr const char* kShowing = "quintaraWorkProgressShowing";
constexpr const char* kEnded = "quintaraWorkProgressEnded";

int showing(const QProgressDialog* dialog)
{
    return dialog->property(kShowing).toInt();
}

void release(QProgressDialog* dialog)
{
    // Deferred even here: a caller further up may still be inside one of its slots (Cancel).
    dialog->deleteLater();
}

}  // namespace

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

void show(QProgressDialog* dialog, const QString& label, int done, int total)
{
    if (!dialog || hasEnded(dialog))
        return;
    dialog->setProperty(kShowing, showing(dialog) + 1);
    dialog->setLabelText(label);
    dialog->setMaximum(total);
    dialog->setValue(done);
    const int left = showing(dialog) - 1;
    dialog->setProperty(kShowing, left);
    if (left == 0 && hasEnded(dialog))
        release(dialog);
}

void end(QProgressDialog* dialog)
{
    if (!dialog || hasEnded(dialog))
        return;
    dialog->setProperty(kEnded, true);
    // Its timer would otherwise show it again before it is freed.
    dialog->reset();
    dialog->hide();
    // Inside a show() the dialog is still being read: that show() frees it as it returns.
    if (showing(dialog) == 0)
        release(dialog);
}

bool hasEnded(const QProgressDialog* dialog)
{
    return dialog && dialog->property(kEnded).toBool();
}

}  // namespace WorkProgress
