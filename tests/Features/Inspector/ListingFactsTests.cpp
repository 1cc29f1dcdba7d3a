/*
 * Checks how listing facts pass between stored text, typed text and numbers: half baths, price,
 * lot unit and the facts ticked for the card. Prices have two readers with different strictness, a
 * lenient one for stored text and a strict one for typed text, and the tables show where they
 * part. The last test works on a whole project and follows a tick through to the printed line.
 */
#include "Features/Inspector/ListingFacts.h"

#include "Models/Listing/Project.h"

#include <gtest/gtest.h>

namespace ListingFactsTestsCases {

// A fixed locale keeps the expected separators and currency sign independent of the machine's
// settings.
const QLocale us(QLocale::English, QLocale::UnitedStates);

TEST(ListingFacts, theHalfBathStepperReadsWholeNumbersAndWritesNothingForZero)
{
    // Text that is not a whole number reads as 0, so 1.5 is not cut down to 1 and a leading space
    // is enough to fail. Signs are accepted and no lower limit applies, so -1 stays -1.
    const struct {
        QString text;
        int value;
    } reads[] = {
        {"2", 2}, {"", 0}, {"1.5", 0}, {"one", 0}, {"+3", 3}, {"-1", -1}, {" 2", 0}, {"+", 0}, {"09", 9},
    };
    for (const auto& c : reads)
        EXPECT_EQ(ListingFacts::halfBaths(c.text), c.value) << c.text.toStdString();
    EXPECT_EQ(ListingFacts::halfBathsText(2), QStringLiteral("2"));
    EXPECT_EQ(ListingFacts::halfBathsText(1), QStringLiteral("1"));
    EXPECT_EQ(ListingFacts::halfBathsText(0), QString()) << "never \"0\"";
}

TEST(ListingFacts, aStoredPriceLoadsAsItsDigitsAndIsWrittenAsWholeDollars)
{
    // Loading keeps the digits and ignores the rest, so spaces or commas make no difference, and
    // text without a digit gives no amount.
    const struct {
        QString stored;
        std::optional<double> amount;
    } loads[] = {
        {"$1,250,000", 1'250'000},
        {"", std::nullopt},
        {"call us", std::nullopt},
        {"$1.2M", 12},  // the scale is lost, which is why a load never writes
        {"1 250 000 $", 1'250'000},
    };
    for (const auto& c : loads)
        EXPECT_EQ(ListingFacts::priceAmount(c.stored), c.amount) << c.stored.toStdString();

    EXPECT_EQ(ListingFacts::priceText(1'250'000, us), QStringLiteral("$1,250,000"));
    // Cents are rounded, not cut off: 999.6 becomes 1,000.
    EXPECT_EQ(ListingFacts::priceText(999.6, us), QStringLiteral("$1,000"));
    EXPECT_EQ(ListingFacts::priceText(std::nullopt, us), QString());
    EXPECT_EQ(ListingFacts::priceText(1'250'000, QLocale::c()), QStringLiteral("$1,250,000"))
        << "a locale without a currency reads US dollars";
    // The round trip works because priceText writes no decimals. Two decimals would be read as
    // further digits and make the amount a hundred times larger.
    EXPECT_EQ(ListingFacts::priceAmount(ListingFacts::priceText(1'250'000, QLocale(QLocale::German))), 1'250'000)
        << "another locale's form reads back as the same amount";
}

TEST(ListingFacts, typedPriceTextIsAnAmountNoAmountOrUnreadable)
{
    using Read = std::optional<std::optional<double>>;
    // The outer optional says whether the text could be read, the inner one whether it holds an
    // amount. Blank text is readable with no amount, while Read() means unreadable. Here $1.2M is
    // refused, although the loader above turns it into 12.
    const struct {
        QString typed;
        Read read;
    } cases[] = {
        {"$1,250,000", Read(1'250'000)},
        {"1250000", Read(1'250'000)},
        {" 1,250,000.40 ", Read(1'250'000)},
        {"", Read(std::optional<double>())},
        {"   ", Read(std::optional<double>())},
        {"lots", Read()},
        {"$1.2M", Read()},
        {"-5", Read()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListingFacts::readPrice(c.typed, us), c.read) << c.typed.toStdString();
}

TEST(ListingFacts, theLotUnitIsLotSquareFeetOnlyWhenStoredSoAndAcresAreStoredAsNoUnit)
{
    EXPECT_EQ(ListingFacts::lotUnit(std::nullopt), LotSizeUnit::acres);
    EXPECT_EQ(ListingFacts::lotUnit(QStringLiteral("acres")), LotSizeUnit::acres);
    // An unknown unit falls back to acres instead of failing.
    EXPECT_EQ(ListingFacts::lotUnit(QStringLiteral("hectares")), LotSizeUnit::acres);
    EXPECT_EQ(ListingFacts::lotUnit(QStringLiteral("lotSqft")), LotSizeUnit::lotSqft);
    // Acres are stored as nothing, so a listing that held the word acres reads the same after its
    // unit is written back.
    EXPECT_EQ(ListingFacts::storedLotUnit(LotSizeUnit::acres), std::nullopt);
    EXPECT_EQ(ListingFacts::storedLotUnit(LotSizeUnit::lotSqft), QStringLiteral("lotSqft"));
    EXPECT_EQ(ListingFacts::placeholder(PropertyField::acreage, LotSizeUnit::acres), QStringLiteral("e.g. 0.34"));
    EXPECT_EQ(ListingFacts::placeholder(PropertyField::acreage, LotSizeUnit::lotSqft), QStringLiteral("e.g. 9,500"));
}

TEST(ListingFacts, cardTicksFollowTheFactsLineWhateverTheFactHolds)
{
    Project project = Project::make(QStringLiteral("Ticks"), QString());
    // Goes through every fact, so a new project must start with exactly these four ticked,
    // although all of them are still empty.
    for (PropertyField fact : enumAllCases<PropertyField>())
        EXPECT_EQ(ListingFacts::onCard(project, fact),
                  fact == PropertyField::beds || fact == PropertyField::baths || fact == PropertyField::halfBaths ||
                      fact == PropertyField::sqft)
            << enumStored(fact).toStdString();
    // text() returns a reference into the project, so assigning to it fills the fact.
    ListingFacts::text(project, PropertyField::beds) = QStringLiteral("4");
    ListingFacts::setOnCard(project, PropertyField::garages, true);
    EXPECT_TRUE(project.cardFacts.contains(QStringLiteral("garages")));
    EXPECT_EQ(project.statsLine(), QStringLiteral("4 BD")) << "an empty ticked fact prints nothing";
    // Unticking does not clear the fact: beds still holds 4, but the line is empty because the
    // facts left on the card have no text.
    ListingFacts::setOnCard(project, PropertyField::beds, false);
    EXPECT_EQ(project.statsLine(), QString());
}

}  // namespace ListingFactsTestsCases
