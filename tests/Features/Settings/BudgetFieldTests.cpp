#include "Features/Settings/BudgetField.h"

#include <gtest/gtest.h>

namespace {

const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale kGermany(QLocale::German, QLocale::Germany);

TEST(BudgetFieldTest, keepsDigitsAndPointsAndReadsACommaOnlyWhereTheLocaleWritesDecimalsWithIt)
{
    struct Case {
        const char* typed;
        const QLocale& locale;
        const char* kept;
    };
    const Case cases[] = {
        {"12,50", kUnitedStates, "1250"}, {"12,50", kGermany, "12.50"}, {"abc", kUnitedStates, ""},
        {"$ 1.2.3", kUnitedStates, "1.2.3"}, {"-40", kUnitedStates, "40"}, {"1e6", kUnitedStates, "16"},
        {"½", kUnitedStates, "½"}, {"", kUnitedStates, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BudgetField(c.locale).kept(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
}

TEST(BudgetFieldTest, onlyAPlainDecimalAmountIsABudget)
{
    struct Case {
        const char* kept;
        std::optional<double> amount;
    };
    const Case cases[] = {
        {"1250", 1250}, {"12.50", 12.5}, {"0", 0}, {".5", 0.5}, {"5.", 5}, {"", std::nullopt},
        {"1000000000", 1e9}, {"1000000000.01", std::nullopt}, {"99999999999999999999", std::nullopt},
        {".", std::nullopt}, {"1.2.3", std::nullopt}, {"½", std::nullopt}, {"١٢", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BudgetField::amount(QString::fromUtf8(c.kept)), c.amount) << c.kept;
}

TEST(BudgetFieldTest, saysWhatItWillNotTake)
{
    struct Case {
        const char* typed;
        const QLocale& locale;
        const char* refusal;
    };
    const Case cases[] = {
        {"-5", kUnitedStates, "A budget can\u2019t be below zero: the minus sign was left out."},
        {"abc", kUnitedStates, "A budget is an amount in dollars, in digits: \u201Cabc\u201D was left out."},
        {"$12,50", kUnitedStates, "A budget is an amount in dollars, in digits: \u201C$,\u201D was left out."},
        {"1.2.3", kUnitedStates, "\u201C1.2.3\u201D isn\u2019t an amount, so no budget is set."},
        {"12,50", kGermany, ""}, {"12.5", kUnitedStates, ""}, {"", kUnitedStates, ""},
        {"99999999999999999999", kUnitedStates, "A budget can be at most $1,000,000,000.00, so no budget is set."},
        {"-1x", kUnitedStates,
         "A budget can\u2019t be below zero: the minus sign was left out. A budget is an amount in dollars, in "
         "digits: \u201Cx\u201D was left out."},
        {"the quick brown fox jumps", kUnitedStates,
         "A budget is an amount in dollars, in digits: the letters and signs were left out."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BudgetField(c.locale).refusal(QString::fromUtf8(c.typed)), QString::fromUtf8(c.refusal)) << c.typed;

    // What earlier text of the field lost is said with what this text loses.
    const BudgetField field(kUnitedStates);
    EXPECT_EQ(field.leftOut(QStringLiteral("a\u2212b a1")), QStringLiteral("a-b"));
    EXPECT_EQ(field.refusal(QStringLiteral("19"), QStringLiteral("e")),
              QStringLiteral("A budget is an amount in dollars, in digits: \u201Ce\u201D was left out."));
    EXPECT_EQ(field.refusal(QStringLiteral("c"), QStringLiteral("ab")),
              QStringLiteral("A budget is an amount in dollars, in digits: \u201Cabc\u201D was left out."));
}

TEST(BudgetFieldTest, fillsTheFieldWithAFormThatReadsBackAsTheSameAmount)
{
    EXPECT_EQ(BudgetField::filled(std::nullopt), QString());
    EXPECT_EQ(BudgetField::filled(50), QStringLiteral("50"));
    EXPECT_EQ(BudgetField::filled(12.5), QStringLiteral("12.5"));
    for (const double budget : {1234567.25, 0.00001, 1e7, 123.456789}) {
        const QString shown = BudgetField::filled(budget);
        EXPECT_EQ(BudgetField(kUnitedStates).kept(shown), shown) << budget;
        EXPECT_EQ(BudgetField::amount(shown), budget) << shown.toStdString();
    }
}

}  // namespace
