/*
 * Checks how a Project works out, for each render format, which media its film shows, in what
 * order and in what style. Listings are built from letters, so an expected lane reads as a short
 * word such as "dbac". The tests set a lane's cut, order and exclusion lists and then compare the
 * queries that depend on them. Later tests cover damaged listings, the link from Ping to Ririv,
 * and the selections and styles a deliverable brings along.
 */
#include "Models/Project.h"
#include "support/LaneFixtures.h"

#include <gtest/gtest.h>

using namespace LaneFixtures;

namespace {

// A null pointer gives an absent list and "" a present but empty one. Lanes treat the two very
// differently: an absent cut falls back to order and exclusions, an empty cut shows nothing.
std::optional<QList<QUuid>> list(const char* letters)
{
    return letters ? std::optional(ids(letters)) : std::nullopt;
}

// The ids among `probe` that the lane takes in.
std::string included(const Project& p, RenderFormat format, const char* probe)
{
    // The word follows the probe's order, not the lane's, so it tells membership only.
    std::string word;
    for (const char* c = probe; *c; ++c) {
        if (p.isIncluded(id(*c), format))
            word += *c;
    }
    return word;
}

// The duration serves as a marker that shows which style was picked.
FormatStyle styleWithShot(double seconds)
{
    FormatStyle style;
    style.clipDuration = seconds;
    return style;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Queries

struct LaneStateCase {
    const char* name;
    const char* cut;  // nullptr: absent
    // nullptr means absent here too; the excluded list below is not optional, so "" is its unset
    // state.
    const char* order;
    const char* excluded;
    // The items the film shows, in lane order.
    const char* media;
    // The film's order continued with the items left out, so every item of the listing appears.
    const char* ordered;
    const char* excludedSet;
    const char* included;  // of "abcdz"
    // Without a cut, having an order list at all makes the lane detached, even if it equals the
    // master order. With a cut, only a sequence that goes against the master order does.
    bool detached;
};

// The master order is a, b, c, d, and z is an id the listing lacks. With order "dbz" and b
// excluded, the film takes d, skips b and z, then adds the unlisted a and c: "dac". A present cut
// overrides both lists: "cazc" drops the unknown z and the repeated c, giving "ca". Membership
// goes by id alone, so z can count as included without any item behind it.
TEST(ProjectLanes, eachLaneStateReadsAsWritten)
{
    const LaneStateCase cases[] = {
        {"legacy, nothing set", nullptr, nullptr, "", "abcd", "abcd", "", "abcdz", false},
        {"legacy with order and exclusion", nullptr, "dbz", "b", "dac", "dbac", "b", "acdz", true},
        {"legacy order equal to master still detached", nullptr, "abcd", "", "abcd", "abcd", "", "abcdz", true},
        {"legacy excluded unknown id", nullptr, nullptr, "z", "abcd", "abcd", "z", "abcd", false},
        {"empty cut", "", nullptr, "", "", "abcd", "abcd", "", false},
        {"cut in master order", "ac", nullptr, "", "ac", "acbd", "bd", "ac", false},
        {"cut against master order", "ca", nullptr, "", "ca", "cabd", "bd", "ac", true},
        {"cut with unknown and repeated ids", "cazc", nullptr, "", "ca", "cabd", "bd", "acz", true},
        {"cut ignores order and exclusions", "ba", "dc", "b", "ba", "bacd", "cd", "ab", true},
    };
    // Pointers to members let the same cases run on every lane. 9:16 and 4:5 name the same
    // vertical lists, and Ping is left out because a Ririv cut changes what it reads.
    const struct {
        RenderFormat format;
        std::optional<QList<QUuid>> Project::*cut;
        std::optional<QList<QUuid>> Project::*order;
        QList<QUuid> Project::*excluded;
    } lanes[] = {
        {RenderFormat::horizontal16x9, &Project::horizontalCut, &Project::horizontalMedia, &Project::horizontalExcluded},
        {RenderFormat::vertical9x16, &Project::verticalCut, &Project::verticalMedia, &Project::verticalExcluded},
        {RenderFormat::portrait4x5, &Project::verticalCut, &Project::verticalMedia, &Project::verticalExcluded},
        {RenderFormat::ririv9x16, &Project::ririvCut, &Project::ririvMedia, &Project::ririvExcluded},
    };
    for (const auto& lane : lanes) {
        for (const LaneStateCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + enumStored(lane.format).toStdString());
            // A fresh listing for each case keeps one lane's lists from leaking into the next.
            Project p = listing("svsv");
            p.*lane.cut = list(c.cut);
            p.*lane.order = list(c.order);
            p.*lane.excluded = ids(c.excluded);
            EXPECT_EQ(letters(p.media(lane.format)), c.media);
            EXPECT_EQ(letters(p.orderedMedia(lane.format)), c.ordered);
            EXPECT_EQ(sortedLetters(p.excludedIDSet(lane.format)), c.excludedSet);
            EXPECT_EQ(included(p, lane.format, "abcdz"), c.included);
            EXPECT_EQ(p.hasDetachedOrder(lane.format), c.detached);
        }
    }
}

TEST(ProjectLanes, eachFormatReadsItsOwnLane)
{
    Project p = listing("sssss");
    p.horizontalCut = ids("a");
    p.verticalCut = ids("b");
    p.ririvMedia = ids("ed");
    p.ririvExcluded = ids("a");
    p.pingMedia = ids("cb");
    p.pingExcluded = ids("e");

    // Each lane gets different letters, so reading a wrong list shows up as a wrong word.
    EXPECT_EQ(letters(p.media(RenderFormat::horizontal16x9)), "a");
    EXPECT_EQ(letters(p.media(RenderFormat::vertical9x16)), "b");
    EXPECT_EQ(letters(p.media(RenderFormat::portrait4x5)), "b");
    // Without a Ririv cut, Ping keeps its own order and exclusions.
    EXPECT_EQ(letters(p.media(RenderFormat::ririv9x16)), "edbc");
    EXPECT_EQ(letters(p.media(RenderFormat::ping9x16)), "cbad");
    EXPECT_TRUE(p.hasDetachedOrder(RenderFormat::ping9x16));

    // With one, Ping shows the Ririv film and nothing of its own lists.
    p.ririvCut = ids("dab");
    EXPECT_EQ(letters(p.media(RenderFormat::ping9x16)), "dab");
    // The items missing from the Ririv cut follow in master order, and Ping's exclusion of e no
    // longer matters.
    EXPECT_EQ(letters(p.orderedMedia(RenderFormat::ping9x16)), "dabce");
    EXPECT_EQ(included(p, RenderFormat::ping9x16, "abcde"), "abd");
    EXPECT_TRUE(p.hasDetachedOrder(RenderFormat::ping9x16));
}

TEST(ProjectLanes, aDamagedListingsRepeatedIDStandsForItsFirstItem)
{
    Project p = listing("sv");
    ProjectPhoto twin = p.photos[1];
    twin.path = QStringLiteral("twin.mov");
    p.photos.prepend(twin);  // master order: b (twin), a, b
    p.horizontalCut = ids("b");
    const auto film = p.media(RenderFormat::horizontal16x9);
    // Stops the test here if the film is empty, since the next line reads its first item.
    ASSERT_EQ(film.size(), 1);
    EXPECT_EQ(film[0].path, QStringLiteral("twin.mov"));
    // Every item still comes once in lane order, the second twin among the rest.
    EXPECT_EQ(letters(p.orderedMedia(RenderFormat::horizontal16x9)), "bab");
    // A cut of a single id still counts as detached once the listing repeats that id.
    EXPECT_TRUE(p.hasDetachedOrder(RenderFormat::horizontal16x9));
}

// Item a is missing from both cuts and excluded in Ririv, so it is out everywhere. Item b survives
// in the horizontal cut, and c survives in Ririv although Ping excludes it. Once the Ririv cut
// holds only b, c has no lane left.
TEST(ProjectLanes, excludedEverywhereAsksTheThreeCutLanesButNotPing)
{
    Project p = listing("sss");
    p.horizontalCut = ids("b");
    p.verticalCut = ids("");
    p.ririvExcluded = ids("a");  // no Ririv cut: its excluded list judges
    p.pingExcluded = ids("c");

    EXPECT_TRUE(p.isExcludedEverywhere(id('a')));
    EXPECT_FALSE(p.isExcludedEverywhere(id('b')));
    EXPECT_FALSE(p.isExcludedEverywhere(id('c')));

    p.ririvCut = ids("b");
    EXPECT_TRUE(p.isExcludedEverywhere(id('c')));
}

// A selection that is absent, empty or made up of unknown ids falls back to the lane's film.
// Otherwise it replaces the cut: "czaz" drops z and gives "ca", though neither item is in the cut
// "db".
TEST(ProjectLanes, aDeliverablesSelectionWinsOnlyWhenItNamesAnItem)
{
    Project p = listing("svsv");
    p.horizontalCut = ids("db");
    Output out;
    out.format = RenderFormat::horizontal16x9;

    const struct {
        const char* selection;
        const char* media;
    } cases[] = {
        {nullptr, "db"},
        {"", "db"},
        {"zy", "db"},
        {"czaz", "ca"},  // items outside the cut, in the selection's order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection ? c.selection : "absent");
        out.mediaSelection = list(c.selection);
        EXPECT_EQ(letters(p.effectiveMedia(out)), c.media);
    }
}

TEST(ProjectLanes, aDeliverablesStyleIsItsOverrideElseItsLanes)
{
    Project p = listing("");
    p.horizontalStyle = styleWithShot(1);
    p.verticalStyle = styleWithShot(2);
    p.ririvStyle = styleWithShot(3);
    p.pingStyle = styleWithShot(4);
    const std::pair<RenderFormat, double> cases[] = {
        {RenderFormat::horizontal16x9, 1}, {RenderFormat::vertical9x16, 2}, {RenderFormat::portrait4x5, 2},
        {RenderFormat::ririv9x16, 3},      {RenderFormat::ping9x16, 4},
    };
    for (const auto& [format, seconds] : cases) {
        Output out;
        out.format = format;
        EXPECT_EQ(p.effectiveStyle(out).clipDuration, seconds);
        // The value 9 matches none of the lane styles, so it can only come from the override.
        out.styleOverride = styleWithShot(9);
        EXPECT_EQ(p.effectiveStyle(out).clipDuration, 9);
    }
}

TEST(ProjectLanes, folderRefsAndTags)
{
    Project p = listing("ss");
    EXPECT_TRUE(p.allFolderRefs().isEmpty());
    EXPECT_FALSE(p.hasAnyTags());

    p.extraFolderRefs = {FileRef{QStringLiteral("/b"), {}, {}}, FileRef{QStringLiteral("/c"), {}, {}}};
    // Set after the extra folders, yet expected first: the main folder leads whatever the order of
    // assignment.
    p.folderRef = FileRef{QStringLiteral("/a"), {}, {}};
    QStringList paths;
    for (const FileRef& ref : p.allFolderRefs())
        paths << ref.path;
    EXPECT_EQ(paths, QStringList({"/a", "/b", "/c"}));

    // A default tag on the second item is enough, so neither the tag's content nor the item's
    // position matters.
    p.photos[1].tag = MediaTag{};
    EXPECT_TRUE(p.hasAnyTags());
}
