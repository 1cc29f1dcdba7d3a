#pragma once

#include "Models/Listing/LotSizeUnit.h"
#include "Models/Listing/PropertyField.h"

#include <QLocale>
#include <QString>

#include <optional>

struct Project;

// What the listing facts editor does to a listing. The facts are kept exactly as typed; only the
// price is read as a number, and it is stored as whole US dollars in the user's locale.
namespace ListingFacts {

QString& text(Project& project, PropertyField field);
const QString& text(const Project& project, PropertyField field);
QString placeholder(PropertyField field, LotSizeUnit unit);

// The "Card" tick: whether the fact goes into the cards' facts line.
bool onCard(const Project& project, PropertyField field);
void setOnCard(Project& project, PropertyField field, bool on);

// The half-bath stepper reads a whole decimal number (one optional sign), else 0, and writes
// "1" and up, or nothing at all for 0.
inline constexpr int mostHalfBaths = 9;
int halfBaths(const QString& text);
QString halfBathsText(int value);

// Only "lotSqft" means lot square feet; acres are stored as no unit at all.
LotSizeUnit lotUnit(const std::optional<QString>& stored);
std::optional<QString> storedLotUnit(LotSizeUnit unit);

// The amount a stored price stands for: its digits alone, in order; none without digits.
std::optional<double> priceAmount(const QString& price);
// How an amount is stored and shown: whole US dollars, written the locale's way; empty for none.
QString priceText(std::optional<double> amount, const QLocale& locale = QLocale());
// What typed price text means: an amount, no amount for an empty field, or, for text that
// reads as no amount of money, nothing at all (the field keeps its last amount).
std::optional<std::optional<double>> readPrice(const QString& typed, const QLocale& locale = QLocale());

}  // namespace ListingFacts
