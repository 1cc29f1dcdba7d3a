/*
 * Checks the text MoneyText makes of a dollar amount under several locales, with two decimals
 * throughout.
 */
#include "Features/Shared/MoneyText.h"

#include <gtest/gtest.h>

namespace {

TEST(MoneyText, dollarsReadAsTheLocaleWritesThemAndAsUSDollarsWhereItHasNoCurrency)
{
    struct Case {
        QLocale locale;
        double amount;
        QString text;
    };
    // German puts the sign last, after a no-break space, and uses a decimal comma: 0.15 reads 0,15
    // $.
    const Case cases[] = {
        {QLocale::c(), 0, "$0.00"},
        {QLocale::c(), 1234.5, "$1,234.50"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 0.15, "$0.15"},
        {QLocale(QLocale::German, QLocale::Germany), 0.15, "0,15\u00a0$"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoneyText::usd(c.amount, c.locale), c.text) << c.locale.name().toStdString() << " " << c.amount;
}

}  // namespace
