/*
 * Builds the editor's message boxes and opens them without blocking. Every box goes through
 * `present`, which ties its buttons to actions and reports the closing. The functions return while
 * the alert is still open, so a choice reaches the caller only through the callbacks.
 */
#include "Features/ProjectEditor/EditorAlerts.h"

#include "Features/Shared/BudgetGate.h"
#include "Features/Shared/MoneyText.h"
#include "Features/Shared/PlainAlert.h"

#include <QAbstractButton>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

namespace EditorAlerts {

namespace {

// One trim of one clip by the hosted model, as the trim books it.
constexpr double smartTrimPricePerClip = 0.15;

// A button and what it does beyond closing the alert.
struct Action {
    QAbstractButton* button;
    std::function<void()> run;
};

// Once the alert is closed: the clicked button's action first, then `closed`.
QMessageBox* present(QMessageBox* box, QList<Action> actions, std::function<void()> closed)
{
    // `finished` also comes after Escape, when the clicked button is the escape button. Cancel has
    // no action in the list, so cancelling runs `closed` alone.
    QObject::connect(box, &QDialog::finished, box, [box, actions = std::move(actions), closed = std::move(closed)] {
        for (const Action& action : actions)
            if (action.run && box->clickedButton() == action.button)
                action.run();
        if (closed)
            closed();
    });
    // `open` returns at once, which is why the connection is made before it.
    box->open();
    return box;
}

// OK is the only button and also answers Escape, so there is no action to pass.
QMessageBox* notice(QWidget* parent, const QString& title, const QString& message, std::function<void()> closed)
{
    QMessageBox* box = PlainAlert::make(parent, title, message);
    box->setStandardButtons(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    return present(box, {}, std::move(closed));
}

}  // namespace

// 3 clips read "3 clips" at 0.45 dollars, and 1 clip reads "1 clip" at 0.15.
QString smartTrimMessage(int clips, const QLocale& locale)
{
    return QStringLiteral("Claude will analyze %1 clip%2 and pick the best part of each — about %3. The free on-device "
                          "pick is also available.")
        .arg(clips)
        .arg(clips == 1 ? QString() : QStringLiteral("s"))
        .arg(MoneyText::usd(clips * smartTrimPricePerClip, locale));
}

QMessageBox* budgetWarning(QWidget* parent, std::optional<double> budget, double spent,
                           std::function<void()> renderAnyway, std::function<void()> closed)
{
    QMessageBox* box = PlainAlert::make(parent, BudgetGate::warningTitle(), BudgetGate::warningMessage(budget, spent),
                                        QMessageBox::Warning);
    QPushButton* render = box->addButton(QStringLiteral("Render anyway"), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    // Enter and Escape both cancel, so going past the budget takes a deliberate click on the other
    // button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return present(box, {{render, std::move(renderAnyway)}}, std::move(closed));
}

QMessageBox* somethingWentWrong(QWidget* parent, const QString& error, std::function<void()> closed)
{
    return notice(parent, QStringLiteral("Something went wrong"), error, std::move(closed));
}

QMessageBox* smartTrim(QWidget* parent, int clips, std::function<void()> run, std::function<void()> closed)
{
    QMessageBox* box = PlainAlert::make(parent, QStringLiteral("Smart trim with AI"), smartTrimMessage(clips));
    QPushButton* runButton = box->addButton(QStringLiteral("Run"), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    // Enter runs the trim here, unlike in the budget warning, where it cancels.
    box->setDefaultButton(runButton);
    box->setEscapeButton(cancel);
    // Nothing runs a smart trim yet: Run stays off and says so rather than closing silently.
    if (!run) {
        runButton->setEnabled(false);
        runButton->setToolTip(QStringLiteral("Smart trim is not available yet."));
        // Enter must not point at a disabled button, so the default moves to Cancel.
        box->setDefaultButton(cancel);
    }
    // With no clips, an enabled Run still closes the alert but starts nothing. This comes after
    // the check above, so emptying `run` here does not disable the button.
    if (clips == 0)
        run = {};
    return present(box, {{runButton, std::move(run)}}, std::move(closed));
}

QMessageBox* mediaAdded(QWidget* parent, const QString& message, std::function<void()> closed)
{
    return notice(parent, QStringLiteral("Media Added"), message, std::move(closed));
}

}  // namespace EditorAlerts
