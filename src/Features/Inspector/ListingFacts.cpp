/*
 * Translates between the texts a listing stores and the values the facts editor works with. Each
 * fact maps to one string of the project, and the half-bath count, lot unit and price have a
 * reader and a writer each. For prices, priceAmount reads stored text leniently by its digits,
 * readPrice judges what was typed, and priceText writes the form that goes back into the listing.
 */
#include "Features/Inspector/ListingFacts.h"

#include "Features/Shared/MoneyText.h"
#include "Models/Listing/Project.h"

#include <cmath>

namespace ListingFacts {

namespace {

// One switch serves both overloads of text: P deduces as const or non-const, and the returned
// reference follows, so an assignment through it changes the listing itself.
template <class P>
auto& textOf(P& project, PropertyField field)
{
    switch (field) {
    case PropertyField::beds: return project.beds;
    case PropertyField::baths: return project.baths;
    case PropertyField::halfBaths: return project.halfBaths;
    case PropertyField::sqft: return project.sqft;
    case PropertyField::acreage: return project.acreage;
    case PropertyField::garages: return project.garages;
    case PropertyField::yearBuilt: return project.yearBuilt;
    }
    // Reached only by a value outside the enum; a reference has to refer to something.
    return project.beds;
}

}  // namespace

QString& text(Project& project, PropertyField field) { return textOf(project, field); }
const QString& text(const Project& project, PropertyField field) { return textOf(project, field); }

QString placeholder(PropertyField field, LotSizeUnit unit)
{
    switch (field) {
    case PropertyField::beds: return QStringLiteral("e.g. 4");
    case PropertyField::baths: return QStringLiteral("e.g. 3");
    case PropertyField::halfBaths: return QStringLiteral("e.g. 1");
    case PropertyField::sqft: return QStringLiteral("e.g. 2,480");
    case PropertyField::acreage:
        return unit == LotSizeUnit::lotSqft ? QStringLiteral("e.g. 9,500") : QStringLiteral("e.g. 0.34");
    case PropertyField::garages: return QStringLiteral("e.g. 2");
    case PropertyField::yearBuilt: return QStringLiteral("e.g. 1998");
    }
    return {};
}

bool onCard(const Project& project, PropertyField field) { return project.cardFacts.contains(enumStored(field)); }

void setOnCard(Project& project, PropertyField field, bool on)
{
    if (on)
        project.cardFacts.insert(enumStored(field));
    else
        project.cardFacts.remove(enumStored(field));
}

int halfBaths(const QString& text)
{
    QStringView digits(text);
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return 0;
    // Checked by hand because toInt would also accept surrounding spaces. "+2" gives 2, while " 2"
    // and "2.5" give 0.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return 0;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Digits too many for an int fail the conversion and count as 0.
    return ok ? value : 0;
}

QString halfBathsText(int value) { return value >= 1 ? QString::number(value) : QString(); }

LotSizeUnit lotUnit(const std::optional<QString>& stored)
{
    // An empty optional never equals a string, so no stored unit reads as acres, as does unknown
    // text.
    return stored == QStringLiteral("lotSqft") ? LotSizeUnit::lotSqft : LotSizeUnit::acres;
}

std::optional<QString> storedLotUnit(LotSizeUnit unit)
{
    if (unit == LotSizeUnit::lotSqft)
        return QStringLiteral("lotSqft");
    return std::nullopt;
}

std::optional<double> priceAmount(const QString& price)
{
    QString digits;
    for (QChar c : price)
        if (c.isDigit())
            digits.append(QChar(u'0' + c.digitValue()));
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double amount = digits.toDouble(&ok);
    return ok ? std::optional(amount) : std::nullopt;
}

QString priceText(std::optional<double> amount, const QLocale& locale)
{
    if (!amount)
        return {};
    return MoneyText::usd(std::round(*amount), locale, 0);
}

// The outer optional says whether the text could be read, the inner one whether there is an
// amount. Callers must test the outer one first: a cleared field is a successful reading that
// holds no amount.
std::optional<std::optional<double>> readPrice(const QString& typed, const QLocale& locale)
{
    QString bare = typed.trimmed();
    if (bare.isEmpty())
        return std::optional<double>();
    // "US$" has to go before "$"; otherwise "US" would be left behind and the number would not
    // parse.
    for (const QString& mark : {QStringLiteral("US$"), QStringLiteral("USD"), QStringLiteral("$")})
        bare.remove(mark);
    bare.remove(QChar::Nbsp);
    bare.remove(QChar(0x202F));
    bare = bare.trimmed();
    bool ok = false;
    double amount = locale.toDouble(bare, &ok);
    // The user's locale gets the first say; C notation is tried only when that fails.
    if (!ok)
        amount = QLocale::c().toDouble(bare, &ok);
    // Infinite and negative amounts count as unreadable, just like text that is no number.
    if (!ok || !std::isfinite(amount) || amount < 0)
        return std::nullopt;
    return std::optional(std::round(amount));
}

}  // namespace ListingFacts
