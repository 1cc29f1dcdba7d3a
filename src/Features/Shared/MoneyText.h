#pragma once

#include <QLocale>
#include <QString>

// Amounts of AI spending as the user reads them: US dollars whatever the locale, written with
// the locale's separators and symbol placement.
namespace MoneyText {

QString usd(double amount, const QLocale& locale = QLocale());
// The same with `decimals` places, for amounts whose cents alone would mislead.
QString usd(double amount, const QLocale& locale, int decimals);

}  // namespace MoneyText
