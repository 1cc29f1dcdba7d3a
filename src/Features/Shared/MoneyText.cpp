#include "Features/Shared/MoneyText.h"

namespace MoneyText {

QString usd(double amount, const QLocale& locale)
{
    return locale.toCurrencyString(amount, QStringLiteral("$"), 2);
}

}  // namespace MoneyText
