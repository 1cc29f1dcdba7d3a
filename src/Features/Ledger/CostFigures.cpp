/*
 * Turns plain cost and budget figures into the cost panel's texts, tones and choice of "Next
 * render" state. The functions are pure and hold no state, so the caller passes in the locale and
 * current figures. An empty optional means "not known" or "not set", which differs from zero.
 */
#include "Features/Ledger/CostFigures.h"

#include "Features/Shared/BudgetGate.h"
#include "Features/Shared/MoneyText.h"

namespace CostFigures {

namespace {

QString dollarsOfCents(qint64 cents, const QLocale& locale)
{
    return MoneyText::usd(double(cents) / 100, locale);
}

}  // namespace

std::optional<Line> budgetLine(double monthTotal, std::optional<double> budget, const QLocale& locale)
{
    if (!budget)
        return std::nullopt;
    const qint64 spent = BudgetGate::cents(monthTotal);
    const qint64 allowed = BudgetGate::cents(*budget);
    // For a $50 budget, $40 spent leaves 1000 cents: 5000 < 5000 fails, so the tone stays
    // secondary. One cent more leaves 999, and 4995 < 5000 turns it orange.
    const qint64 left = allowed - spent;
    if (left < 0)
        return Line{QStringLiteral("Over your %1 budget by %2")
                        .arg(dollarsOfCents(allowed, locale), dollarsOfCents(-left, locale)),
                    Tone::red};
    // Less than a fifth of the budget left: 5 × left < budget, whole cents throughout.
    return Line{QStringLiteral("%1 left of %2").arg(dollarsOfCents(left, locale), dollarsOfCents(allowed, locale)),
                left * 5 < allowed ? Tone::orange : Tone::secondary};
}

std::optional<Line> foldedBudgetLine(double monthTotal, std::optional<double> budget, const QLocale& locale)
{
    // Spending exactly the budget is not over it, matching budgetLine, where zero left is not
    // negative.
    if (!budget || BudgetGate::cents(monthTotal) <= BudgetGate::cents(*budget))
        return std::nullopt;
    return Line{QStringLiteral("Over your %1 budget").arg(dollarsOfCents(BudgetGate::cents(*budget), locale)),
                Tone::red};
}

bool showsMonth(double monthTotal, std::optional<double> budget)
{
    return monthTotal > 0 || budget.has_value();
}

NextRender nextRender(const NextRenderInput& input)
{
    if (!input.hasListing)
        return NextRender::selectListing;
    if (!input.usesAI)
        return NextRender::free;
    // An empty optional does not equal false, so an unanswered keyring never asks for a key.
    if (input.keySaved == false)
        return NextRender::needsKey;
    // Tested before the cost, so a figure kept from an earlier run gives way to the spinner.
    if (input.estimating)
        return NextRender::estimating;
    if (!input.estimatedCost)
        return NextRender::unknown;
    return NextRender::cost;
}

QString figure(double cost, const QLocale& locale)
{
    return cost == 0 ? QStringLiteral("Free") : QStringLiteral("\u2248 ") + MoneyText::usd(cost, locale);
}

QString figureCaption(double cost)
{
    return cost == 0 ? QStringLiteral("next render \u2014 all clips cached") : QStringLiteral("next render");
}

QString lineItemValue(double cost, const QLocale& locale)
{
    return cost == 0 ? QStringLiteral("free") : MoneyText::usd(cost, locale);
}

}  // namespace CostFigures
