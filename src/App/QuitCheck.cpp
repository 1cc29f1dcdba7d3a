/*
 * Decides whether the application may end, with one check for clips in flight and another for
 * edits that are not on disk. Each check first looks at the state and asks only if something would
 * be lost, either through the caller's function or through a blocking alert. The two do not call
 * each other, so whoever quits has to pass both.
 */
#include "App/QuitCheck.h"

#include "Services/Composition/ClipRenderQueues.h"

#include <QMessageBox>
#include <QPushButton>

namespace QuitCheck {

// A count of 1 gives "1 clip is still queued or rendering", 3 gives "3 clips are still queued or
// rendering".
QString informativeText(int count)
{
    return QString::number(count) + QStringLiteral(" clip") + (count == 1 ? QStringLiteral(" is") : QStringLiteral("s are"))
        + QStringLiteral(" still queued or rendering. Quitting stops them — clips already submitted are billed either "
                         "way, and only finished clips are saved.");
}

namespace {

bool askWithAlert(QWidget* parent, int count)
{
    QMessageBox alert(parent);
    alert.setIcon(QMessageBox::Warning);
    alert.setTextFormat(Qt::PlainText);
    alert.setText(messageText);
    alert.setInformativeText(informativeText(count));
    QPushButton* keep = alert.addButton(keepButton, QMessageBox::RejectRole);
    alert.addButton(quitButton, QMessageBox::AcceptRole);
    alert.setDefaultButton(keep);
    // Escape and closing the alert count as the keep button, so dismissing it never quits.
    alert.setEscapeButton(keep);
    alert.exec();
    return alert.clickedButton() == keep;
}

}  // namespace

QString unsavedInformativeText(const ProjectStore::SaveFailure& failure)
{
    // Both values go into one arg call, which fills the places in a single pass: a folder name
    // that contains "%2" stays as it is instead of taking the reason.
    return QStringLiteral("They could not be written to “%1”: %2. Quitting now loses them.")
        .arg(failure.folder, failure.reason);
}

namespace {

UnsavedAnswer askUnsavedWithAlert(QWidget* parent, const ProjectStore::SaveFailure& failure)
{
    QMessageBox alert(parent);
    alert.setIcon(QMessageBox::Warning);
    alert.setTextFormat(Qt::PlainText);
    alert.setText(unsavedText);
    alert.setInformativeText(unsavedInformativeText(failure));
    QPushButton* again = alert.addButton(tryAgainButton, QMessageBox::AcceptRole);
    QPushButton* quit = alert.addButton(quitButton, QMessageBox::DestructiveRole);
    QPushButton* cancel = alert.addButton(cancelButton, QMessageBox::RejectRole);
    alert.setDefaultButton(again);
    alert.setEscapeButton(cancel);
    alert.exec();
    if (alert.clickedButton() == again)
        return UnsavedAnswer::tryAgain;
    // Whatever is neither of the other two buttons counts as cancel, the answer that loses
    // nothing.
    return alert.clickedButton() == quit ? UnsavedAnswer::quitAnyway : UnsavedAnswer::cancel;
}

}  // namespace

bool mayLeaveUnsaved(ProjectStore& store, QWidget* parent, const AskUnsaved& ask)
{
    // The order matters: saveNow runs only when there are unsaved edits, and a success ends the
    // check without a question.
    if (!store.hasUnsavedEdits() || store.saveNow())
        return true;
    // Only an answer or a successful save leaves this loop. After a failed retry the break leaves
    // just the switch, and the failure is read afresh, so the next question shows the current
    // reason.
    for (;;) {
        // A save that failed always leaves its failure behind.
        const ProjectStore::SaveFailure failure = store.saveFailure().value_or(ProjectStore::SaveFailure{});
        switch (ask ? ask(failure) : askUnsavedWithAlert(parent, failure)) {
        case UnsavedAnswer::quitAnyway: return true;
        case UnsavedAnswer::cancel: return false;
        case UnsavedAnswer::tryAgain:
            if (store.saveNow())
                return true;
            break;
        }
    }
}

bool mayTerminate(const ClipRenderQueues& queues, QWidget* parent, const Ask& ask)
{
    const int count = queues.totalInFlight();
    if (count < 1)
        return true;
    const bool keep = ask ? ask(count) : askWithAlert(parent, count);
    // The question is whether to keep rendering, the result is whether to quit, hence the
    // negation.
    return !keep;
}

}  // namespace QuitCheck
