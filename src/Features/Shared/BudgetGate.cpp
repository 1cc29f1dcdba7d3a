/*
 * Decides whether a render goes straight to its sheet or first meets a budget warning, and words
 * that warning.
 */
#include "Features/Shared/BudgetGate.h"

#include "Features/Shared/MoneyText.h"
#include "Models/Listing/Project.h"
#include "Support/SpendLedger.h"

BudgetGate::Outcome BudgetGate::decide(bool usesAI, std::optional<double> budget, double spent)
{
    if (!usesAI || !budget)
        return Outcome::openSheet;
    // Compared in whole cents: a budget of 50.00 with 49.99 spent leaves 1 cent and opens the
    // sheet; 50.00 spent leaves 0 and warns, as does a budget of zero.
    return cents(*budget) - cents(spent) > 0 ? Outcome::openSheet : Outcome::warn;
}

BudgetGate::Outcome BudgetGate::decide(const Project& listing, std::optional<double> budget, double spent)
{
    // Whatever lane is asked for: a Ririv render is gated when the 16:9 or 9:16 film makes AI clips.
    return decide(listing.usesAI(), budget, spent);
}

qint64 BudgetGate::cents(double usd)
{
    return SpendLedger::cents(usd);
}

QString BudgetGate::warningTitle()
{
    return QStringLiteral("Over your monthly budget");
}

QString BudgetGate::warningMessage(std::optional<double> budget, double spent, const QLocale& locale)
{
    // One arg call with both values fills the places in a single pass, so a % inside the first
    // amount is not taken for a marker.
    return QStringLiteral("You've reached your %1 monthly AI budget — about %2 spent so far this month. This render uses "
                          "AI and may add more. You can adjust the budget in Settings.")
        .arg(MoneyText::usd(budget.value_or(0), locale), MoneyText::usd(spent, locale));
}
