/*
 * Checks how the disclaimer's wording and its prominence are read from the stored settings, and
 * how the prominence is converted to and from JSON. Each table row fills a fresh in-memory
 * Defaults, or leaves it empty, and then asks the DisclaimerRenderer functions for the outcome.
 * Values that are absent or not recognised fall back to the built-in text and the standard seal.
 */
#include "Services/Composition/Cards/DisclaimerRenderer.h"
#include "Platform/Json.h"

#include <gtest/gtest.h>

using namespace DisclaimerRenderer;

TEST(DisclaimerRendererTest, theUsersWordingCountsWhenNotEmptyAndIsReturnedUntrimmed)
{
    const QString key = QStringLiteral("disclaimerDefaultText");
    const struct {
        // No value means the key is never written, which differs from storing an empty string;
        // both lead to the built-in text.
        std::optional<QString> stored;
        bool customized;
        QString text;
    } cases[] = {
        {std::nullopt, false, builtInDefaultText},
        {QString(), false, builtInDefaultText},
        {QStringLiteral(" "), true, QStringLiteral(" ")},
        {QStringLiteral("  AI-assisted film \n"), true, QStringLiteral("  AI-assisted film \n")},
    };
    for (const auto& c : cases) {
        // A new store for each row, so that a value written by one row can't reach the next.
        const auto defaults = Defaults::inMemory();
        if (c.stored)
            defaults->setString(key, *c.stored);
        EXPECT_EQ(isDefaultCustomized(*defaults), c.customized) << c.stored.value_or("(absent)").toStdString();
        EXPECT_EQ(configuredDefaultText(*defaults), c.text) << c.stored.value_or("(absent)").toStdString();
    }

    // A value of another type is no wording.
    const auto defaults = Defaults::inMemory();
    // The key exists but holds a bool, so the reader has to check the type and not just whether
    // something is stored.
    defaults->setBool(key, true);
    EXPECT_FALSE(isDefaultCustomized(*defaults));
    EXPECT_EQ(configuredDefaultText(*defaults), builtInDefaultText);
    // Pins the exact wording. The dash is given as its three UTF-8 bytes, which keeps the expected
    // value independent of the source file's encoding.
    EXPECT_EQ(builtInDefaultText.toUtf8(),
              QByteArray("Created with AI \xE2\x80\x94 may not accurately represent the physical property."));
}

TEST(DisclaimerRendererTest, onlyTheExactTextProminentSelectsTheProminentSeal)
{
    // The match is exact: a capital letter or a leading space is enough to fall back to standard.
    const struct {
        std::optional<QString> stored;
        DisclosureProminence prominence;
    } cases[] = {
        {std::nullopt, DisclosureProminence::standard},
        {QStringLiteral("prominent"), DisclosureProminence::prominent},
        {QStringLiteral("Prominent"), DisclosureProminence::standard},
        {QStringLiteral(" prominent"), DisclosureProminence::standard},
        {QStringLiteral("standard"), DisclosureProminence::standard},
        {QStringLiteral("loud"), DisclosureProminence::standard},
    };
    for (const auto& c : cases) {
        const auto defaults = Defaults::inMemory();
        if (c.stored)
            defaults->setString(QStringLiteral("disclosureProminence"), *c.stored);
        EXPECT_EQ(configuredProminence(*defaults), c.prominence) << c.stored.value_or("(absent)").toStdString();
    }
}

TEST(DisclaimerRendererTest, theProminenceIsStoredAsItsNameAndAnUnknownNameIsNoCase)
{
    EXPECT_EQ(Json::write(DisclosureProminence::prominent), QJsonValue(QStringLiteral("prominent")));
    EXPECT_EQ(Json::read<DisclosureProminence>(QStringLiteral("standard")), DisclosureProminence::standard);
    // An unknown name reads as an empty optional instead of a default case, so the caller has to
    // choose the fallback.
    EXPECT_FALSE(Json::read<DisclosureProminence>(QStringLiteral("Prominent")));
    // The order of the list is checked as well as its contents.
    EXPECT_EQ(enumAllCases<DisclosureProminence>(),
              (QList<DisclosureProminence>{DisclosureProminence::standard, DisclosureProminence::prominent}));
}
