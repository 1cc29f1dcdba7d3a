#pragma once

#include <QString>

#include <optional>

// The onboarding key pages' success line: the plain line, or with the video account's balance
// in whole dollars (halves away from zero) when the provider told it. Pure.
namespace OnboardingText {

QString keySaved(std::optional<double> balanceUSD = std::nullopt);

}  // namespace OnboardingText
