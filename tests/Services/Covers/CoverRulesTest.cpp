/*
 * Runs tables of inputs through the cover rules: which pattern a cover gets, which patterns can be
 * picked, which tier a price falls in, and which phrase of a headline is flagged. The rules are
 * called directly and nothing is drawn, so a new edge case is usually one more row.
 */
#include "Services/Covers/CoverRules.h"

#include <gtest/gtest.h>

namespace {

// A stored pattern wins only if it is spelled exactly, capitals included: "Classic" counts as
// nothing stored. After that the price decides, a blank one giving detailPunch and any other text
// priceBanner.
TEST(CoverRules, ResolvesStoredPatternElseByPrice)
{
    struct Case {
        std::optional<QString> stored;
        QString price;
        CoverPattern expected;
    };
    const Case cases[] = {
        {QStringLiteral("minimal"), QStringLiteral("$1,250,000"), CoverPattern::minimal},
        {QStringLiteral("minimal"), QString(), CoverPattern::minimal},
        {QStringLiteral("clean"), QString(), CoverPattern::clean},
        {QStringLiteral("bogus"), QStringLiteral("$1"), CoverPattern::priceBanner},
        {QStringLiteral("Classic"), QString(), CoverPattern::detailPunch},
        {QStringLiteral("price banner"), QString(), CoverPattern::detailPunch},
        {QString(), QStringLiteral("$1"), CoverPattern::priceBanner},
        {std::nullopt, QString(), CoverPattern::detailPunch},
        {std::nullopt, QStringLiteral("  "), CoverPattern::detailPunch},
        {std::nullopt, QStringLiteral("\t "), CoverPattern::detailPunch},
        {std::nullopt, QStringLiteral("\u00a0"), CoverPattern::detailPunch},
        // Line breaks are not trimmed.
        {std::nullopt, QStringLiteral("\n"), CoverPattern::priceBanner},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoverRules::resolve(c.stored, c.price), c.expected) << c.stored.value_or("(none)").toStdString()
                                                                      << " / " << c.price.toStdString();
        // The picker's Auto row and the render's covers ask the price alone; they must agree.
        if (!c.stored || !enumFromStored<CoverPattern>(*c.stored)) {
            // Rows with a readable stored pattern are skipped, because there the price has no say
            // and the two answers may rightly differ.
            EXPECT_EQ(autoCoverPattern(c.price), c.expected) << c.price.toStdString();
        }
    }
}

// The order is compared too. Clean is missing from the list but still resolves when it is stored.
TEST(CoverRules, PickableLeavesOutClean)
{
    EXPECT_EQ(CoverRules::pickable(), (QList<CoverPattern>{CoverPattern::priceBanner, CoverPattern::detailPunch,
                                                           CoverPattern::minimal, CoverPattern::classic}));
}

// The digits are joined into one number and compared with 1,250,000. "$899,000.00" therefore reads
// as 89,900,000 and is luxury, while "$1.25M" reads as 125 and is standard. A number that does not
// fit a signed 64-bit integer, or that holds a character such as ½, cannot be read and falls back
// to standard.
TEST(CoverRules, TierReadsEveryDigitOfThePrice)
{
    struct Case {
        QString price;
        ThumbnailTier expected;
    };
    const Case cases[] = {
        {QStringLiteral("$1,250,000"), ThumbnailTier::luxury},
        {QStringLiteral("$1,249,999"), ThumbnailTier::standard},
        {QStringLiteral("1250000"), ThumbnailTier::luxury},
        {QStringLiteral("$899,000.00"), ThumbnailTier::luxury},
        {QStringLiteral("$1.25M"), ThumbnailTier::standard},
        {QStringLiteral("Call for price"), ThumbnailTier::standard},
        {QString(), ThumbnailTier::standard},
        {QStringLiteral("12345678901234567890"), ThumbnailTier::standard},
        {QStringLiteral("9223372036854775807"), ThumbnailTier::luxury},
        {QStringLiteral("$2,000,000½"), ThumbnailTier::standard},
        // Arabic-Indic digits are numbers, but not ones the integer reading accepts.
        {QStringLiteral("$2,000,000\u0663"), ThumbnailTier::standard},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoverRules::tier(c.price), c.expected) << c.price.toStdString();
}

// Phrases are found inside longer words and without regard to case, so "Adulthood" gives "adult".
// The result is the phrase in lower case, not the headline's own spelling. An empty headline gives
// no flag.
TEST(CoverRules, FairHousingFlagsTheFirstListedPhrase)
{
    struct Case {
        QString headline;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {QStringLiteral("Perfect for young families"), QStringLiteral("families")},
        {QStringLiteral("Safe neighborhood gem"), QStringLiteral("safe neighborhood")},
        {QStringLiteral("Chef's kitchen with canyon views"), std::nullopt},
        {QStringLiteral("A Family-Friendly home"), QStringLiteral("family")},
        {QStringLiteral("Adulthood memories"), QStringLiteral("adult")},
        {QStringLiteral("EXCLUSIVELY yours"), QStringLiteral("exclusive")},
        {QStringLiteral("Great for an empty-nester"), QStringLiteral("empty-nester")},
        {QStringLiteral("Great for an empty nester"), QStringLiteral("empty nester")},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoverRules::fairHousingFlag(c.headline), c.expected) << c.headline.toStdString();
}

}  // namespace
