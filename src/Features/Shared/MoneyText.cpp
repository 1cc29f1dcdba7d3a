#include "Features/Shared/MoneyText.h"

namespace MoneyText {

QString usd(double amount, const QLocale& locale)
{
    // A locale without a currency of its own (the C locale of a bare shell) would put the sign
    // after the figure; it reads as a US amount instead.
    if (locale.language() == QLocale::C || locale.currencySymbol().isEmpty())
        return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(amount, QStringLiteral("$"), 2);
    return locale.toCurrencyString(amount, QStringLiteral("$"), 2);
}

}  // namespace MoneyText
