#include "Features/ProjectEditor/RenderBudgetCheck.h"

#include "Features/ProjectEditor/EditorAlerts.h"
#include "Services/Composition/RenderLaunch.h"

#include <QPointer>
#include <QWidget>

namespace RenderBudgetCheck {

RenderCoordinator::BudgetCheck make(SpendLedger& ledger, QWidget* parent)
{
    return RenderLaunch::budgetCheck(
        ledger, [parent = QPointer<QWidget>(parent)](const SpendLedger::MonthBudget& month, std::function<void()> proceed) {
            EditorAlerts::budgetWarning(parent, month.budget, month.spent, std::move(proceed));
        });
}

}  // namespace RenderBudgetCheck
