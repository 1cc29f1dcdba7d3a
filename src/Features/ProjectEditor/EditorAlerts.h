#pragma once

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

class QMessageBox;
class QWidget;

// The editor's four alerts, each window-modal over the editor with plain-text messages. Each
// is open at once and goes when closed; `closed` runs however it closes, after the button's
// own action.
namespace EditorAlerts {

// "Claude will analyze 3 clips and pick the best part of each — about $0.45. …"
QString smartTrimMessage(int clips, const QLocale& locale = QLocale());

// "Render anyway" runs renderAnyway; "Cancel" only closes.
QMessageBox* budgetWarning(QWidget* parent, std::optional<double> budget, double spent,
                           std::function<void()> renderAnyway, std::function<void()> closed = {});
// "Something went wrong" with the action's own text and "OK".
QMessageBox* somethingWentWrong(QWidget* parent, const QString& error, std::function<void()> closed = {});
// "Run" runs the trim, except over no clips at all, where there is nothing to send or pay for;
// without a run it is off and its tooltip says why.
QMessageBox* smartTrim(QWidget* parent, int clips, std::function<void()> run, std::function<void()> closed = {});
// "Media Added" with the result of adding media or exporting stills, and "OK".
QMessageBox* mediaAdded(QWidget* parent, const QString& message, std::function<void()> closed = {});

}  // namespace EditorAlerts
