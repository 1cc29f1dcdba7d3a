#include "Features/Settings/OnboardingText.h"

#include <cmath>
#include <limits>

namespace OnboardingText {

QString keySaved(std::optional<double> balanceUSD)
{
    const QString plain = QStringLiteral("Key valid. Saved to your keyring.");
    if (!balanceUSD || !std::isfinite(*balanceUSD))
        return plain;
    const double whole = std::round(*balanceUSD);
    // A balance no 64-bit whole number holds is no balance the provider sends.
    if (std::fabs(whole) >= 9.0e18)
        return plain;
    return QStringLiteral("Key valid — $") + QString::number(qint64(whole))
           + QStringLiteral(" balance. Saved to your keyring.");
}

}  // namespace OnboardingText
