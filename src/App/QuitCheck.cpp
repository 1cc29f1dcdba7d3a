#include "App/QuitCheck.h"

#include "Services/Composition/ClipRenderQueues.h"

#include <QMessageBox>
#include <QPushButton>

namespace QuitCheck {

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
    alert.setEscapeButton(keep);
    alert.exec();
    return alert.clickedButton() == keep;
}

}  // namespace

bool mayTerminate(const ClipRenderQueues& queues, QWidget* parent, const Ask& ask)
{
    const int count = queues.totalInFlight();
    if (count < 1)
        return true;
    const bool keep = ask ? ask(count) : askWithAlert(parent, count);
    return !keep;
}

}  // namespace QuitCheck
