/*
 * Checks when a render has to warn about the monthly AI budget before it goes on, and how the
 * warning is worded. The first test feeds the decision plain numbers, the second a listing whose
 * stills and engines tell whether AI is used. The last two cover the message and the dollar format
 * it needs in different locales.
 */
#include "Features/Shared/BudgetGate.h"
#include "Features/Shared/MoneyText.h"
#include "Models/Listing/Project.h"

#include <gtest/gtest.h>

namespace {

using Outcome = BudgetGate::Outcome;

TEST(BudgetGate, comparesWholeCentsAndOnlyGatesListingsThatUseAI)
{
    // As doubles, 0.15 added three times falls just short of 0.45, so a direct comparison would
    // miss the budget, while both sides are 45 in cents. Likewise 9.996 rounds to 1000 cents and
    // reaches 10.00, but 0.44 is 44 against 45. A budget of 1e20 dollars is 1e22 cents, more than
    // a 64-bit integer holds, and must not turn into a small number.
    const struct {
        const char* title;
        bool usesAI;
        std::optional<double> budget;
        double spent;
        Outcome expected;
    } cases[] = {
        {"three clips at $0.15 reach a $0.45 budget", true, 0.45, 0.15 + 0.15 + 0.15, Outcome::warn},
        {"a cent below the budget opens the sheet", true, 0.45, 0.44, Outcome::openSheet},
        {"exactly the budget warns", true, 20.0, 20.0, Outcome::warn},
        {"above the budget warns", true, 20.0, 87.5, Outcome::warn},
        {"a fraction of a cent below still reaches it", true, 10.0, 9.996, Outcome::warn},
        {"no budget set never warns", true, std::nullopt, 500.0, Outcome::openSheet},
        {"a listing without AI never warns", false, 1.0, 500.0, Outcome::openSheet},
        {"a budget past what the ledger counts is not read as spent", true, 1e20, 5.0, Outcome::openSheet},
        {"spending past what the ledger counts reaches any budget", true, 1e9, 1e300, Outcome::warn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BudgetGate::decide(c.usesAI, c.budget, c.spent), c.expected) << c.title;
}

TEST(BudgetGate, aListingIsGatedByItsWidescreenOrVerticalFilmWhateverLaneIsAsked)
{
    Project listing = Project::make(QStringLiteral("Elm"), QString());
    ProjectPhoto still;
    still.id = QUuid::createUuid();
    still.path = QStringLiteral("/media/a.jpg");
    listing.photos = {still};
    // The cut refers to the still by its id, which puts it in the widescreen film. Spending stays
    // at 5.00 against a budget of 1.00 throughout, so only the use of AI can change the outcome.
    listing.horizontalCut = QList<QUuid>{still.id};
    EXPECT_EQ(BudgetGate::decide(listing, 1.0, 5.0), Outcome::openSheet) << "a still without AI";

    listing.walkthroughMode = true;
    EXPECT_EQ(BudgetGate::decide(listing, 1.0, 5.0), Outcome::warn) << "the still follows the AI walkthrough";

    listing.walkthroughMode = false;
    listing.photos[0].clipEngine = MotionEngine::aiCinematic;
    EXPECT_EQ(BudgetGate::decide(listing, 1.0, 5.0), Outcome::warn) << "the still's own engine is AI";
    // The still's engine remains set to AI here, so it is the kind alone that takes it out of the
    // count.
    listing.photos[0].kind = MediaKind::video;
    EXPECT_EQ(BudgetGate::decide(listing, 1.0, 5.0), Outcome::openSheet) << "videos never count";
}

TEST(BudgetGate, theWarningNamesBudgetAndSpendingInDollarsInTheUsersLocale)
{
    EXPECT_EQ(BudgetGate::warningTitle(), QStringLiteral("Over your monthly budget"));
    EXPECT_EQ(BudgetGate::warningMessage(20.0, 23.4, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("You've reached your $20.00 monthly AI budget — about $23.40 spent so far this month. This "
                             "render uses AI and may add more. You can adjust the budget in Settings."));
    // A missing budget is written as zero. The German locale changes the separators, giving 1,50,
    // but not the currency.
    const QString german = BudgetGate::warningMessage(std::nullopt, 1.5, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(german.contains(QStringLiteral("0,00")) && german.contains(QStringLiteral("1,50"))) << german.toStdString();
    EXPECT_TRUE(german.contains(u'$')) << "always US dollars";
}

TEST(MoneyText, writesUSDollarsWithTwoDecimals)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(MoneyText::usd(0.15, us), QStringLiteral("$0.15"));
    EXPECT_EQ(MoneyText::usd(0, us), QStringLiteral("$0.00"));
    EXPECT_EQ(MoneyText::usd(1234.5, us), QStringLiteral("$1,234.50"));
}

}  // namespace
