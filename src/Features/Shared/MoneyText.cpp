#include "Features/Shared/MoneyText.h"

namespace MoneyText {

QString usd(double amount, const QLocale& locale)
{
    return usd(amount, locale, 2);
}

QString usd(double amount, const QLocale& locale, int decimals)
{
    // A locale without a currency of its own (the C locale of a bare shell) would put the sign
    // after the figure; it reads as a US amount instead.
    if (locale.language() == QLocale::C || locale.currencySymbol().isEmpty())
        return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(amount, QStringLiteral("$"), decimals);
    return locale.toCurrencyString(amount, QStringLiteral("$"), decimals);
}

}  // namespace MoneyText
