#pragma once

#include "Services/Composition/RenderCoordinator.h"

class QWidget;
class SpendLedger;

// The budget question before a launch or a retry, wherever in the application it is asked for:
// a request that may generate paid AI clips while this month's spending has reached the budget
// gets the editor's budget alert over `parent`; "Render anyway" goes on, "Cancel" starts
// nothing. Within the budget, or with none set, it goes on at once.
namespace RenderBudgetCheck {

RenderCoordinator::BudgetCheck make(SpendLedger& ledger, QWidget* parent);

}  // namespace RenderBudgetCheck
