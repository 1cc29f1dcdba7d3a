/*
 * Checks the short on-screen texts: how a list is cut to a limit and how it is composed from
 * authored titles or, failing those, from listing facts. Both functions are called with plain
 * values and compared with whole expected lists.
 */
#include "Models/Presets/RirivHits.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

QStringList list(std::initializer_list<const char*> texts)
{
    // Decodes as UTF-8 because some rows hold non-ASCII text, such as the middle dot and wide
    // spaces.
    QStringList out;
    for (const char* text : texts)
        out.append(QString::fromUtf8(text));
    return out;
}

TEST(RirivHitsTest, cappedKeepsTheHookAndTheCallToAction)
{
    // A limit keeps the first max - 1 entries and the last one: with 4, that is HOOK, A, B and
    // CTA. Limits below 2 act as 2, and lists of two or fewer never shrink. The smallest qint64 is
    // included because subtracting 1 from it before clamping would overflow.
    const QStringList six = list({"HOOK", "A", "B", "C", "D", "CTA"});
    const struct {
        QStringList hits;
        qint64 max;
        QStringList expected;
    } rows[] = {
        {six, 4, list({"HOOK", "A", "B", "CTA"})},
        {six, 7, six},
        {six, 6, six},
        {six, 5, list({"HOOK", "A", "B", "C", "CTA"})},
        {six, 2, list({"HOOK", "CTA"})},
        {six, 1, list({"HOOK", "CTA"})},
        {six, 0, list({"HOOK", "CTA"})},
        {six, -3, list({"HOOK", "CTA"})},
        {six, std::numeric_limits<qint64>::min(), list({"HOOK", "CTA"})},
        {six, std::numeric_limits<qint64>::max(), six},
        {{}, 0, {}},
        {list({"ONLY"}), 0, list({"ONLY"})},
        {list({"A", "B"}), 1, list({"A", "B"})},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RirivHits::capped(row.hits, row.max), row.expected) << row.max;
}

TEST(RirivHitsTest, composeWithAuthoredTexts)
{
    // The eyebrow leads, or the price when the eyebrow is blank. Repeats are dropped only among
    // the authored titles, ignoring case, so a title equal to the hook or to the closing line
    // stays. The total is capped at 7: ten titles with both ends make 12, and the first six and
    // the last remain.
    const struct {
        const char* what;
        QStringList authored;
        const char* eyebrow;
        const char* price;
        QStringList expected;
    } rows[] = {
        {"repeats in another case", list({"CHEF'S KITCHEN", "chef's kitchen"}), "Just Listed", "$1",
         list({"Just Listed", "CHEF'S KITCHEN", "DM TO TOUR"})},
        {"price as hook", list({"  Pool \n"}), " \t", " $2,400,000 ", list({"$2,400,000", "Pool", "DM TO TOUR"})},
        {"no hook", list({"Pool", "", "  ", "View"}), "", "\n", list({"Pool", "View", "DM TO TOUR"})},
        {"hook text repeats in the body", list({"just listed", "Pool"}), "Just Listed", "",
         list({"Just Listed", "just listed", "Pool", "DM TO TOUR"})},
        {"call to action authored", list({"DM TO TOUR"}), "New", "",
         list({"New", "DM TO TOUR", "DM TO TOUR"})},
        {"ten titles", list({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), "Eyebrow", "",
         list({"Eyebrow", "1", "2", "3", "4", "5", "DM TO TOUR"})},
        {"six titles without hook", list({"1", "2", "3", "4", "5", "6"}), "", "",
         list({"1", "2", "3", "4", "5", "6", "DM TO TOUR"})},
        {"five titles with hook", list({"1", "2", "3", "4", "5"}), "E", "",
         list({"E", "1", "2", "3", "4", "5", "DM TO TOUR"})},
        {"Unicode white space", list({"\u2003Loft\u00a0\u2028"}), "\u3000", "", list({"Loft", "DM TO TOUR"})},
    };
    for (const auto& row : rows) {
        // The last three facts are passed in every row and expected in none, because authored
        // titles take their place.
        const QStringList hits =
            RirivHits::compose(row.authored, QString::fromUtf8(row.eyebrow), QString::fromUtf8(row.price),
                               QStringLiteral("4 bd · 3 ba"), QStringLiteral("Tagline"), QStringLiteral("Agent"));
        EXPECT_EQ(hits, row.expected) << row.what;
    }
}

TEST(RirivHitsTest, composeFromListingFactsWhenNothingIsAuthored)
{
    const QStringList facts = list({"Just Listed", "$1,200,000", "4 bd · 3 ba", "Tagline", "Ada Agent"});
    const QStringList all = facts + QStringList{QStringLiteral("DM TO TOUR")};
    // Titles made only of white space count as none, so all three inputs fall back to the facts.
    for (const QStringList& authored : {QStringList{}, list({"", " \n ", "\t"})})
        EXPECT_EQ(RirivHits::compose(authored, facts[0], facts[1], facts[2], facts[3], facts[4]), all);

    // Blank facts are skipped and the rest trimmed, but the closing line is present even when
    // nothing else is.
    EXPECT_EQ(RirivHits::compose({}, QStringLiteral(" "), {}, {}, QStringLiteral("\n"), {}), list({"DM TO TOUR"}));
    EXPECT_EQ(RirivHits::compose({}, {}, QStringLiteral(" $9 "), {}, {}, QStringLiteral(" Agent ")),
              list({"$9", "Agent", "DM TO TOUR"}));
}

}  // namespace
