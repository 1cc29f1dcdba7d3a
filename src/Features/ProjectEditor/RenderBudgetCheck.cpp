/*
 * Builds the callback that either lets a render go on at once or hands its continuation to the
 * budget alert.
 */
#include "Features/ProjectEditor/RenderBudgetCheck.h"

#include "Features/Shared/BudgetGate.h"
#include "Features/ProjectEditor/EditorAlerts.h"
#include "Support/SpendLedger.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

namespace RenderBudgetCheck {

RenderCoordinator::BudgetCheck make(SpendLedger& ledger, QWidget* parent)
{
    // Guarded pointers, since the callback may outlive both objects; a ledger that is gone counts
    // as no budget and nothing spent. Budget and spending are read at each call, not when the
    // check is made.
    return [ledger = QPointer<SpendLedger>(&ledger), parent = QPointer<QWidget>(parent)](
               const RenderRequest& request, std::function<void()> proceed) {
        const std::optional<double> budget = ledger ? ledger->monthlyBudget() : std::nullopt;
        const double spent = ledger ? ledger->monthTotal(QDateTime::currentDateTime()) : 0;
        if (BudgetGate::decide(request.mayGenerateAI(), budget, spent) == BudgetGate::Outcome::openSheet) {
            proceed();
            return;
        }
        EditorAlerts::budgetWarning(parent, budget, spent, std::move(proceed));
    };
}

}  // namespace RenderBudgetCheck
