/*
 * Checks the two halves of LaunchOptions by plain values, with no window or store: parse turns an
 * argument list into a listing text and a trim flag, and listingToOpen picks one project's id out
 * of a list from that text.
 */
#include "App/LaunchOptions.h"

#include <gtest/gtest.h>

TEST(LaunchOptionsTest, readsTheListingToOpenAndTheTrimDemonstration)
{
    // The text is whatever argument follows --open-listing, even another flag, and a repeated
    // option keeps its last value. An argument such as --holiday=july4 is passed over without
    // disturbing the ones after it.
    const struct {
        QStringList arguments;
        LaunchOptions expected;
    } cases[] = {
        {{}, {}},
        {{"--open-listing", "Lake"}, {QStringLiteral("Lake"), false}},
        {{"--open-listing"}, {}},  // nothing follows: ignored
        {{"--open-listing", "--demo-trim"}, {QStringLiteral("--demo-trim"), true}},  // the flag still counts
        {{"--open-listing", "first", "--open-listing", "second"}, {QStringLiteral("first"), false}},
        {{"--holiday=july4", "--demo-trim"}, {{}, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(LaunchOptions::parse(c.arguments), c.expected);
    }
}

TEST(LaunchOptionsTest, opensTheFirstListingWhoseNameHoldsTheTextInAnyCaseButNeverByAddress)
{
    // Two names hold "lake", at indexes 1 and 2, so getting index 1 shows that list order decides.
    // "Lakeview" stands only in the first address and must find nothing.
    const QList<Project> listings = {Project::make(QStringLiteral("Maple Court"), QStringLiteral("9 Lakeview Rd")),
                                     Project::make(QStringLiteral("Lake House"), QStringLiteral("1 Shore Dr")),
                                     Project::make(QStringLiteral("Blue lake cabin"), QStringLiteral("2 Pine St"))};
    const auto open = [&](std::optional<QString> text) { return LaunchOptions{text, false}.listingToOpen(listings); };
    EXPECT_EQ(open(QStringLiteral("lake")), listings[1].id);
    EXPECT_EQ(open(QStringLiteral("LAKE")), listings[1].id);
    EXPECT_EQ(open(QStringLiteral("cabin")), listings[2].id);
    EXPECT_EQ(open(QStringLiteral("Lakeview")), std::nullopt);
    EXPECT_EQ(open(std::nullopt), std::nullopt);
    EXPECT_EQ((LaunchOptions{QStringLiteral("lake"), false}.listingToOpen({})), std::nullopt);
}
