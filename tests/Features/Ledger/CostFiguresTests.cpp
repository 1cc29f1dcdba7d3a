/*
 * Checks the rules that turn spending, budgets and estimates into the words, tones and states the
 * cost panel shows. The functions take plain values and a locale, so tables of cases are enough
 * and no widget, ledger or clock is needed. Amounts are expected to the cent in a fixed US format.
 */
#include "Features/Ledger/CostFigures.h"

#include <gtest/gtest.h>

namespace CostFiguresTests {

using namespace CostFigures;

const QLocale us(QLocale::English, QLocale::UnitedStates);

TEST(CostFiguresTest, theMonthReadsAgainstTheBudgetInWholeCents)
{
    struct Case {
        double spent;
        std::optional<double> budget;
        // Empty means that no line is shown at all, which is the case when no budget is set.
        std::optional<Line> line;
        std::optional<Line> folded;
    };
    // The tone depends on the share left: 5 of 50 is a tenth and turns orange, while 10 of 50 is
    // exactly a fifth and stays secondary. Spending all of it is still orange; red starts past the
    // budget. Three times 0.15 may differ from 0.45 in the last bits, but both are 45 cents.
    const Case cases[] = {
        {45, 50, Line{"$5.00 left of $50.00", Tone::orange}, std::nullopt},
        {30, 50, Line{"$20.00 left of $50.00", Tone::secondary}, std::nullopt},
        {40, 50, Line{"$10.00 left of $50.00", Tone::secondary}, std::nullopt},  // exactly a fifth left
        {50, 50, Line{"$0.00 left of $50.00", Tone::orange}, std::nullopt},
        {60, 50, Line{"Over your $50.00 budget by $10.00", Tone::red}, Line{"Over your $50.00 budget", Tone::red}},
        {0.15 + 0.15 + 0.15, 0.45, Line{"$0.00 left of $0.45", Tone::orange}, std::nullopt},
        {12, std::nullopt, std::nullopt, std::nullopt},
        {5, 1e9, Line{"$999,999,995.00 left of $1,000,000,000.00", Tone::secondary}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spent);
        EXPECT_EQ(budgetLine(c.spent, c.budget, us), c.line);
        EXPECT_EQ(foldedBudgetLine(c.spent, c.budget, us), c.folded);
    }
    // Counts past the ledger's bound neither overflow nor read as over the budget.
    for (const double budget : {1e20, 1e300})
        EXPECT_EQ(budgetLine(5, budget, us)->tone, Tone::secondary) << budget;
    EXPECT_EQ(budgetLine(1e300, 50, us)->tone, Tone::red);
    EXPECT_FALSE(showsMonth(0, std::nullopt));
    EXPECT_TRUE(showsMonth(0, 20));
    EXPECT_TRUE(showsMonth(0.01, std::nullopt));
}

TEST(CostFiguresTest, theNextRenderPartFollowsTheFirstMissingInput)
{
    struct Case {
        NextRenderInput input;
        NextRender shown;
    };
    // Earlier inputs win: without AI clips the render is free even if the key is missing, and a
    // cost of 1.0 from before stays hidden while a new estimate runs.
    const Case cases[] = {
        {{false, true, true, true, 1.0}, NextRender::selectListing},
        {{true, false, false, true, 1.0}, NextRender::free},
        {{true, true, false, true, 1.0}, NextRender::needsKey},
        {{true, true, std::nullopt, true, 1.0}, NextRender::estimating},
        {{true, true, true, true, 1.0}, NextRender::estimating},
        {{true, true, true, false, std::nullopt}, NextRender::unknown},
        {{true, true, true, false, 0.84}, NextRender::cost},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextRender(c.input), c.shown) << int(c.shown);
}

TEST(CostFiguresTest, aCostReadsAsAnApproximateAmountAndZeroAsFree)
{
    EXPECT_EQ(figure(0.84, us), QStringLiteral("≈ $0.84"));
    EXPECT_EQ(figure(0.252, us), QStringLiteral("≈ $0.25"));
    EXPECT_EQ(figure(1234.5, us), QStringLiteral("≈ $1,234.50"));
    EXPECT_EQ(figure(0, us), QStringLiteral("Free"));
    EXPECT_EQ(figureCaption(6.3), QStringLiteral("next render"));
    // Zero changes the caption too.
    EXPECT_EQ(figureCaption(0), QStringLiteral("next render — all clips cached"));
    EXPECT_EQ(lineItemValue(6.3, us), QStringLiteral("$6.30"));
    EXPECT_EQ(lineItemValue(0, us), QStringLiteral("free"));
    EXPECT_EQ(localRenderText, QStringLiteral("Zivado Veziva renders locally on this computer."));
}

}  // namespace
