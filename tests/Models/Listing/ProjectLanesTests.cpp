/*
 * Checks how a Project turns its per-format lists into the film each render format shows, and how
 * edits change those lists. A lane with a cut list shows just that cut; a lane without one falls
 * back to the older pair of order list and exclusion list, the legacy state. 4:5 shares the
 * vertical lane, and Ping shares the Ririv cut once there is one, keeping its own order and
 * exclusions until then. Items are written as single letters in master order, so "svsv" makes a
 * still, b video, c still and d video. The query tests come first, then the changing calls, whose
 * results are compared as strings joined with "|".
 */
#include "Models/Listing/Project.h"
#include "support/LaneFixtures.h"

#include <gtest/gtest.h>

using namespace LaneFixtures;

namespace {

// Keeps absent and empty apart: nullptr gives no list at all, "" gives a list that is present but
// empty. The difference decides the lane's state, since an empty cut is a film with nothing in it
// while an absent one brings back the legacy lists.
std::optional<QList<QUuid>> list(const char* letters)
{
    return letters ? std::optional(ids(letters)) : std::nullopt;
}

// The ids among `probe` that the lane takes in.
std::string included(const Project& p, RenderFormat format, const char* probe)
{
    // The result follows the order of the probe, not of the film, so it tests membership alone: a
    // cut of "ca" reads back as "ac".
    std::string word;
    for (const char* c = probe; *c; ++c) {
        if (p.isIncluded(id(*c), format))
            word += *c;
    }
    return word;
}

// The duration serves as a marker that tells one style from another in the comparisons below.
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
    const char* order;
    const char* excluded;
    // The film itself: known items only, each placed once.
    const char* media;
    // The film followed by the remaining items in master order, so a cut of "ca" over "abcd" gives
    // "cabd".
    const char* ordered;
    // With a cut, the master items it leaves out. In the legacy state, the stored exclusions,
    // including ids that match no item.
    const char* excludedSet;
    const char* included;  // of "abcdz"
    // For a cut, true when its known members stand in an order other than the master's. For a
    // legacy lane, true as soon as an order list is present, even one equal to the master order.
    bool detached;
};

TEST(ProjectLanesTest, eachLaneStateReadsAsWritten)
{
    // Second case, traced: the order "dbz" places d and b and skips the unknown z, then a and c
    // follow in master order, giving "dbac". Dropping the excluded b leaves "dac". The probe still
    // reports z as included, because a legacy lane takes in whatever its exclusion list doesn't
    // name, while a cut takes in only what it names.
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
    // Member pointers let the same cases run against each lane's own fields. 4:5 points at the
    // vertical fields on purpose. Ping is left out because it has no cut field of its own; the
    // next test covers it.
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

TEST(ProjectLanesTest, eachFormatReadsItsOwnLane)
{
    Project p = listing("sssss");
    p.horizontalCut = ids("a");
    p.verticalCut = ids("b");
    // The legacy lanes take the listed ids first, then the rest of the master order, minus
    // exclusions. Ririv: "ed" then a, b, c without a gives "edbc". Ping: "cb" then a, d, e without
    // e gives "cbad".
    p.ririvMedia = ids("ed");
    p.ririvExcluded = ids("a");
    p.pingMedia = ids("cb");
    p.pingExcluded = ids("e");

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
    EXPECT_EQ(letters(p.orderedMedia(RenderFormat::ping9x16)), "dabce");
    EXPECT_EQ(included(p, RenderFormat::ping9x16, "abcde"), "abd");
    EXPECT_TRUE(p.hasDetachedOrder(RenderFormat::ping9x16));
}

TEST(ProjectLanesTest, aDamagedListingsRepeatedIDStandsForItsFirstItem)
{
    Project p = listing("sv");
    ProjectPhoto twin = p.photos[1];
    twin.path = QStringLiteral("twin.mov");
    // Two items now share the id b, and the twin comes first, so a lookup by id must settle on the
    // twin. The differing path is what makes the choice visible.
    p.photos.prepend(twin);  // master order: b (twin), a, b
    p.horizontalCut = ids("b");
    const auto film = p.media(RenderFormat::horizontal16x9);
    ASSERT_EQ(film.size(), 1);
    EXPECT_EQ(film[0].path, QStringLiteral("twin.mov"));
    // Every item still comes once in lane order, the second twin among the rest.
    EXPECT_EQ(letters(p.orderedMedia(RenderFormat::horizontal16x9)), "bab");
    EXPECT_TRUE(p.hasDetachedOrder(RenderFormat::horizontal16x9));
}

TEST(ProjectLanesTest, excludedEverywhereAsksTheThreeCutLanesButNotPing)
{
    Project p = listing("sss");
    p.horizontalCut = ids("b");
    // A present but empty cut excludes every item, so the vertical lane never keeps anything from
    // counting as excluded here.
    p.verticalCut = ids("");
    p.ririvExcluded = ids("a");  // no Ririv cut: its excluded list judges
    p.pingExcluded = ids("c");

    // a is outside both cuts and on the Ririv exclusion list. b fails because the horizontal cut
    // holds it. c fails because the Ririv lane still takes it in; Ping's exclusion of c has no
    // say.
    EXPECT_TRUE(p.isExcludedEverywhere(id('a')));
    EXPECT_FALSE(p.isExcludedEverywhere(id('b')));
    EXPECT_FALSE(p.isExcludedEverywhere(id('c')));

    // The Ririv cut now replaces its exclusion list as judge, and c is not in it, so the last lane
    // that took c in lets it go.
    p.ririvCut = ids("b");
    EXPECT_TRUE(p.isExcludedEverywhere(id('c')));
}

TEST(ProjectLanesTest, aDeliverablesSelectionWinsOnlyWhenItNamesAnItem)
{
    Project p = listing("svsv");
    p.horizontalCut = ids("db");
    Output out;
    out.format = RenderFormat::horizontal16x9;

    // An absent selection, an empty one and one with only unknown ids ("zy") give the lane's film,
    // "db". As soon as one id matches, the selection replaces the film outright: "czaz" drops z
    // and yields "ca", although neither item is in the cut.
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

TEST(ProjectLanesTest, aDeliverablesStyleIsItsOverrideElseItsLanes)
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
        // The same deliverable is asked twice, so the only change between the two answers is the
        // override, which beats the lane's style.
        out.styleOverride = styleWithShot(9);
        EXPECT_EQ(p.effectiveStyle(out).clipDuration, 9);
    }
}

TEST(ProjectLanesTest, folderRefsAndTags)
{
    Project p = listing("ss");
    EXPECT_TRUE(p.allFolderRefs().isEmpty());
    EXPECT_FALSE(p.hasAnyTags());

    p.extraFolderRefs = {FileRef{QStringLiteral("/b"), {}, {}}, FileRef{QStringLiteral("/c"), {}, {}}};
    // Assigned after the extra folders yet expected first: the main folder leads the result
    // whatever the order of assignment.
    p.folderRef = FileRef{QStringLiteral("/a"), {}, {}};
    QStringList paths;
    for (const FileRef& ref : p.allFolderRefs())
        paths << ref.path;
    EXPECT_EQ(paths, QStringList({"/a", "/b", "/c"}));

    // A default tag with no room set is enough, because the presence of a tag counts and not its
    // contents.
    p.photos[1].tag = MediaTag{};
    EXPECT_TRUE(p.hasAnyTags());
}

// ---------------------------------------------------------------------------------------------
// Changes

namespace {

// A listing whose three cut lists are set; nullptr leaves a lane in the legacy state.
Project withCuts(const char* kinds, const char* horizontal, const char* vertical, const char* ririv)
{
    Project p = listing(kinds);
    p.horizontalCut = list(horizontal);
    p.verticalCut = list(vertical);
    p.ririvCut = list(ririv);
    return p;
}

// Horizontal, vertical and Ririv, in that order. An absent list prints as "-" and an empty one as
// nothing, so "||-" means two empty cuts and no Ririv cut. There is no fourth part because Ping
// has no cut field.
std::string cuts(const Project& p)
{
    return letters(p.horizontalCut) + "|" + letters(p.verticalCut) + "|" + letters(p.ririvCut);
}

// Ping comes fourth here and in the exclusions, since it does have legacy lists of its own.
std::string orders(const Project& p)
{
    return letters(p.horizontalMedia) + "|" + letters(p.verticalMedia) + "|" + letters(p.ririvMedia) + "|" + letters(p.pingMedia);
}

// Exclusion lists are plain lists, not optionals, so an empty one prints as nothing and "-"
// doesn't occur.
std::string exclusions(const Project& p)
{
    return letters(p.horizontalExcluded) + "|" + letters(p.verticalExcluded) + "|" + letters(p.ririvExcluded) + "|" +
           letters(p.pingExcluded);
}

MediaTag roomTag(const char* room)
{
    MediaTag tag;
    tag.room = QString::fromLatin1(room);
    return tag;
}

}  // namespace

TEST(ProjectLanesTest, setMediaOrderReordersTheFilmOrTheLegacyLane)
{
    // With a cut, the new order only rearranges present members: "ca" given "abcd" becomes "ac",
    // and b and d do not join. Without a cut, the order list is stored as given, unknown ids
    // included, except that an exact match with the master order clears it and so attaches the
    // lane again. "abc" over "abcd" is not an exact match and is stored.
    const struct {
        const char* name;
        const char* cut;
        const char* order;
        const char* newOrder;
        const char* cutAfter;
        const char* orderAfter;
        bool detached;
    } cases[] = {
        {"film reordered", "abc", nullptr, "cab", "cab", "-", true},
        {"film back in master order", "ca", nullptr, "abcd", "ac", "-", false},
        {"ids outside the film ignored", "ac", nullptr, "dcba", "ca", "-", true},
        {"a repeated id placed once", "ac", nullptr, "caac", "ca", "-", true},
        {"the master order attaches the legacy lane", nullptr, "ba", "abcd", "-", "-", false},
        {"any other order detaches it", nullptr, nullptr, "dcba", "-", "dcba", true},
        {"a part of the master order is not the master order", nullptr, nullptr, "abc", "-", "abc", true},
        {"unknown ids stored as given", nullptr, nullptr, "abzcd", "-", "abzcd", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = listing("svsv");
        p.horizontalCut = list(c.cut);
        p.horizontalMedia = list(c.order);
        p.setMediaOrder(ids(c.newOrder), RenderFormat::horizontal16x9);
        EXPECT_EQ(letters(p.horizontalCut), c.cutAfter);
        EXPECT_EQ(letters(p.horizontalMedia), c.orderAfter);
        EXPECT_EQ(p.hasDetachedOrder(RenderFormat::horizontal16x9), c.detached);
    }
}

TEST(ProjectLanesTest, setMediaOrderWithAPartialOrderDropsTheLeftOutFilmMembers)
{
    // Callers must pass the whole order: the film follows it, and members it omits leave.
    Project p = withCuts("ssss", "abcd", "abcd", "abcd");
    // 4:5 writes the vertical cut, where a and c are lost, and the Ping call below writes the
    // Ririv cut, where b and d are. The horizontal cut stays whole.
    p.setMediaOrder(ids("db"), RenderFormat::portrait4x5);
    p.setMediaOrder(ids("ca"), RenderFormat::ping9x16);
    EXPECT_EQ(cuts(p), "abcd|db|ca");
    EXPECT_EQ(letters(p.media(RenderFormat::vertical9x16)), "db");
}

TEST(ProjectLanesTest, setIncludedPutsAFilmMemberBackInItsMasterRelativePlace)
{
    // The place is found by walking back through the master order to the nearest item the film
    // holds, then inserting right after it. For c in "db" that item is b, giving "dbc". With no
    // such item the id goes to the front. An unknown id counts as standing after the whole master,
    // so in "db" z lands behind d, giving "dzb".
    const struct {
        const char* name;
        const char* cut;  // nullptr: legacy lane, judged by `excluded`
        const char* excluded;
        char id;
        bool include;
        const char* after;  // the cut, or the excluded list of a legacy lane
    } cases[] = {
        {"after its nearest preceding member", "bd", "", 'c', true, "bcd"},
        {"after that member wherever the film placed it", "db", "", 'c', true, "dbc"},
        {"before every member goes to the front", "bd", "", 'a', true, "abd"},
        {"after the last member", "bd", "", 'e', true, "bde"},
        {"an unknown id after the master's last member, wherever the film has it", "db", "", 'z', true, "dzb"},
        {"into an empty film", "", "", 'c', true, "c"},
        {"already a member", "bd", "", 'b', true, "bd"},
        {"excluding removes every occurrence", "bdb", "", 'b', false, "d"},
        {"legacy include removes every exclusion", nullptr, "bcb", 'b', true, "c"},
        {"legacy exclude appends once", nullptr, "c", 'c', false, "c"},
        {"legacy exclude of an unknown id", nullptr, "c", 'z', false, "cz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = listing("sssss");
        p.verticalCut = list(c.cut);
        p.verticalExcluded = ids(c.excluded);
        p.setIncluded(id(c.id), RenderFormat::portrait4x5, c.include);
        EXPECT_EQ(c.cut ? letters(p.verticalCut) : letters(p.verticalExcluded), c.after);
        // While a cut exists, the edit must go to the cut alone and leave the legacy exclusion
        // list as it was.
        if (c.cut) {
            EXPECT_EQ(letters(p.verticalExcluded), c.excluded);
        }
    }
}

TEST(ProjectLanesTest, setIncludedEverywhereBringsAStillBackToRirivOnly)
{
    const struct {
        const char* name;
        const char* cutsBefore;  // one cut for all three lanes
        char id;
        bool include;
        const char* cutsAfter;
    } cases[] = {
        {"a still joins Ririv only", "", 'a', true, "||a"},
        {"a video joins every lane", "", 'b', true, "b|b|b"},
        {"an unknown id goes to every lane", "", 'z', true, "z|z|z"},
        {"excluding reaches every lane", "ab", 'a', false, "b|b|b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = withCuts("sv", c.cutsBefore, c.cutsBefore, c.cutsBefore);
        p.setIncludedEverywhere(id(c.id), c.include);
        EXPECT_EQ(cuts(p), c.cutsAfter);
    }

    // In the legacy lane state the still leaves only the Ririv exclusions; Ping's stay.
    Project legacy = listing("sv");
    // The loop runs over pointers so that the assignment fills the four lists in the project
    // itself.
    for (auto* excluded : {&legacy.horizontalExcluded, &legacy.verticalExcluded, &legacy.ririvExcluded, &legacy.pingExcluded})
        *excluded = ids("ab");
    legacy.setIncludedEverywhere(id('a'), true);
    EXPECT_EQ(exclusions(legacy), "ab|ab|b|ab");
    // A video leaves the horizontal, vertical and Ririv exclusions alike. Ping's list keeps both
    // ids even now, as this call covers the three cut lanes only.
    legacy.setIncludedEverywhere(id('b'), true);
    EXPECT_EQ(exclusions(legacy), "a|a||ab");
}

TEST(ProjectLanesTest, addToCutAppendsAndTheFilmsRefuseStills)
{
    const struct {
        RenderFormat format;
        char id;
        const char* cutsAfter;  // from "b|b|b"
    } cases[] = {
        {RenderFormat::horizontal16x9, 'a', "b|b|b"},
        {RenderFormat::vertical9x16, 'a', "b|b|b"},
        {RenderFormat::portrait4x5, 'a', "b|b|b"},
        {RenderFormat::ririv9x16, 'a', "b|b|ba"},
        {RenderFormat::ping9x16, 'a', "b|b|ba"},
        {RenderFormat::horizontal16x9, 'c', "bc|b|b"},
        {RenderFormat::portrait4x5, 'c', "b|bc|b"},
        {RenderFormat::ping9x16, 'c', "b|b|bc"},
        {RenderFormat::horizontal16x9, 'b', "b|b|b"},  // already there: never re-inserted
        {RenderFormat::ririv9x16, 'z', "b|b|b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(enumStored(c.format).toStdString() + " " + c.id);
        Project p = withCuts("svv", "b", "b", "b");
        p.addToCut(id(c.id), c.format);
        EXPECT_EQ(cuts(p), c.cutsAfter);
    }

    // A lane without a cut list takes the item back in instead.
    Project legacy = listing("svv");
    legacy.pingExcluded = ids("ab");
    // With no Ririv cut, Ping's own exclusion list is the one edited, and the call does not create
    // a cut on the way.
    legacy.addToCut(id('a'), RenderFormat::ping9x16);
    EXPECT_EQ(exclusions(legacy), "|||b");
    EXPECT_EQ(cuts(legacy), "-|-|-");
}

TEST(ProjectLanesTest, setFilmMovesEveryLaneOutOfTheLegacyStateFirst)
{
    Project p = listing("svsv");
    p.horizontalExcluded = ids("a");
    p.verticalMedia = ids("dc");
    p.ririvExcluded = ids("c");
    p.pingMedia = ids("ba");
    p.pingExcluded = ids("d");

    // The given film loses the unknown z and the repeated d and b, leaving "dba". The other lanes
    // are frozen as they showed: vertical "dc" plus a and b gives "dcab", Ririv without c gives
    // "abd". The legacy lists are then cleared, and Ping's own order and exclusions go with them.
    p.setFilm(ids("dzbdba"), RenderFormat::horizontal16x9);
    EXPECT_EQ(cuts(p), "dba|dcab|abd");
    EXPECT_EQ(orders(p), "-|-|-|-");
    EXPECT_EQ(exclusions(p), "|||");

    // Ping's film is the Ririv cut.
    p.setFilm(ids("ca"), RenderFormat::ping9x16);
    EXPECT_EQ(cuts(p), "dba|dcab|ca");
}

TEST(ProjectLanesTest, seedingCutsFromTheMasterOrder)
{
    const struct {
        const char* kinds;
        const char* forNewListing;
        const char* fromPhotos;
    } cases[] = {
        {"sss", "||abc", "abc|abc|abc"},
        {"svsv", "bd|bd|abcd", "abcd|abcd|abcd"},
        {"", "||", "||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds);
        Project p = listing(c.kinds);
        // Stray legacy lists are set to show that neither seeding call clears them.
        p.horizontalMedia = ids("a");
        p.pingExcluded = ids("b");
        p.seedCutsForNewListing();
        EXPECT_EQ(cuts(p), c.forNewListing);
        p.seedCutsFromPhotos();
        EXPECT_EQ(cuts(p), c.fromPhotos);
        EXPECT_EQ(letters(p.horizontalMedia), "a");
        EXPECT_EQ(letters(p.pingExcluded), "b");
    }
}

TEST(ProjectLanesTest, curatedFootageGrowsTheRirivCutAndTheFilmsWithoutStills)
{
    const struct {
        const char* name;
        const char* cutsBefore[3];
        const char* added;
        const char* cutsAfter;
    } cases[] = {
        {"no Ririv cut: nothing at all", {"", "", nullptr}, "bd", "||-"},
        {"nothing given", {"", "", "a"}, "", "||a"},
        {"new ids appended once, clips into still-free films", {"b", "ab", "a"}, "dcd", "bd|ab|adc"},
        {"a clip already curated still fills the films", {"", "", "ab"}, "b", "b|b|ab"},
        {"stills never fill a film", {"", "", ""}, "a", "||a"},
        {"unknown ids curated as given", {"", "", ""}, "z", "||z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = withCuts("svsv", c.cutsBefore[0], c.cutsBefore[1], c.cutsBefore[2]);
        p.appendToCurateCuts(ids(c.added));
        EXPECT_EQ(cuts(p), c.cutsAfter);
    }
}

TEST(ProjectLanesTest, autoFillFillsOnlyFilmsMadeOfClips)
{
    // The unknown z and the repeated b do not count as stills, so d is appended to "bzb" without
    // tidying it. The vertical cut "bc" holds the still c and is passed over, and the empty Ririv
    // cut is no target of this call.
    Project p = withCuts("svsv", "bzb", "", "");
    p.verticalCut = ids("bc");
    p.autoFillFilms(id('d'));
    EXPECT_EQ(cuts(p), "bzbd|bc|");
    p.horizontalCut.reset();
    p.horizontalExcluded = ids("d");
    p.autoFillFilms(id('d'));  // a lane without a cut list is left to the legacy rules
    EXPECT_EQ(letters(p.horizontalExcluded), "d");
}

TEST(ProjectLanesTest, reorderMasterCarriesOnlyAnAttachedRirivCut)
{
    const struct {
        const char* name;
        const char* ririvCut;
        const char* newMaster;
        const char* ririvAfter;
    } cases[] = {
        {"attached cut follows", "abc", "dcba", "cba"},
        {"detached cut stays", "cab", "dcba", "cab"},
        {"items gone from the master leave the cut", "abc", "ca", "ca"},
        {"no cut stays absent", nullptr, "dcba", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The horizontal cut "ab" is in master order too, yet it must not follow: only the Ririv
        // cut is carried along. Even when b leaves the master, both other cuts keep its id.
        Project p = withCuts("ssss", "ab", "ba", c.ririvCut);
        p.verticalMedia = ids("cd");
        QList<ProjectPhoto> reordered;
        for (const char* l = c.newMaster; *l; ++l)
            reordered.append(p.photos[*l - 'a']);
        p.reorderMaster(reordered);
        EXPECT_EQ(letters(p.photos), c.newMaster);
        EXPECT_EQ(cuts(p), std::string("ab|ba|") + c.ririvAfter);
        EXPECT_EQ(letters(p.verticalMedia), "cd");
    }
}

TEST(ProjectLanesTest, insertedMediaFollowsItsAnchor)
{
    ProjectPhoto grab = ProjectPhoto::make(QStringLiteral("grab.jpg"));
    // A fixed id replaces the generated one so that the new item prints as n in the expected
    // strings.
    grab.id = id('n');

    // Cut lists: the new still joins every film holding the anchor, wherever the anchor sits.
    Project cut = withCuts("svs", "ab", "bab", "ca");
    cut.horizontalExcluded = ids("b");
    // n goes in after the first occurrence of the anchor, so "bab" becomes "bnab", and "ca"
    // without b stays unchanged. Though n is a still, it joins the horizontal and vertical films,
    // because here the anchor decides and not the kind.
    cut.insertMedia(grab, id('b'));
    EXPECT_EQ(letters(cut.photos), "abnc");
    EXPECT_EQ(cuts(cut), "abn|bnab|ca");
    EXPECT_EQ(exclusions(cut), "b|||");

    // Legacy lanes: after the anchor in present order lists, and the anchor's exclusions.
    Project legacy = listing("svs");
    legacy.horizontalMedia = ids("cb");
    legacy.ririvMedia = ids("ac");
    legacy.pingMedia = ids("b");
    legacy.horizontalExcluded = ids("b");
    legacy.ririvExcluded = ids("bz");
    // A present order list without the anchor gets n at its end ("ac" becomes "acn"), and an
    // absent one stays absent. Where the anchor is excluded, n is excluded too, so it doesn't
    // surface in a film that hides the item it came from.
    legacy.insertMedia(grab, id('b'));
    EXPECT_EQ(letters(legacy.photos), "abnc");
    EXPECT_EQ(orders(legacy), "cbn|-|acn|bn");
    EXPECT_EQ(exclusions(legacy), "bn||bzn|");
    EXPECT_EQ(letters(legacy.media(RenderFormat::horizontal16x9)), "ca");

    // No anchor: the end of the master order, curated like new footage.
    ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("new.mov"));
    clip.id = id('n');
    Project orphan = withCuts("svs", "b", "a", "ab");
    // z matches nothing, so the clip n is handled as new footage: it joins the Ririv cut and the
    // clips-only horizontal film, but not the vertical film, which holds the still a.
    orphan.insertMedia(clip, id('z'));
    EXPECT_EQ(letters(orphan.photos), "abcn");
    EXPECT_EQ(cuts(orphan), "bn|a|abn");
}

TEST(ProjectLanesTest, duplicateLandsBesideTheOriginalWithoutItsPair)
{
    Project p = withCuts("ssv", "ca", "b", "abc");
    p.photos[0].pairedWithID = id('b');
    p.photos[0].horizontalOverlayText = QStringLiteral("Porch");

    // The copy gets a new id, which prints as "?" since no fixture letter stands for it. It
    // follows the original in the master and in each cut that holds the original. The pairing
    // stays with the original alone, while the overlay text is copied.
    const std::optional<QUuid> copyID = p.duplicateMedia(id('a'));
    ASSERT_TRUE(copyID);
    EXPECT_NE(*copyID, id('a'));
    EXPECT_EQ(letters(p.photos), "a?bc");
    EXPECT_EQ(p.photos[1].id, *copyID);
    EXPECT_EQ(p.photos[1].horizontalOverlayText, QStringLiteral("Porch"));
    EXPECT_FALSE(p.photos[1].pairedWithID);
    EXPECT_EQ(p.photos[0].pairedWithID, id('b'));
    EXPECT_EQ(cuts(p), "ca?|b|a?bc");

    // A failed duplicate returns no id and must leave the whole project equal to what it was.
    const Project before = p;
    EXPECT_FALSE(p.duplicateMedia(id('z')));
    EXPECT_EQ(p, before);

    Project legacy = listing("ss");
    legacy.verticalExcluded = ids("a");
    const auto legacyCopy = legacy.duplicateMedia(id('a'));
    ASSERT_TRUE(legacyCopy);
    // In a legacy lane the copy of an excluded item is excluded as well, or duplicating would
    // bring hidden material into the film.
    EXPECT_EQ(legacy.verticalExcluded, QList<QUuid>({id('a'), *legacyCopy}));
}

TEST(ProjectLanesTest, migrateCutListsFreezesEachLegacyLaneOnce)
{
    Project p = listing("svsv");
    p.horizontalMedia = ids("dcba");
    p.horizontalExcluded = ids("c");
    p.verticalExcluded = ids("bz");
    p.ririvMedia = ids("ca");
    p.pingMedia = ids("d");
    p.pingExcluded = ids("a");

    // Each cut records what its lane showed: horizontal "dcba" without c is "dba", vertical
    // without b is "acd", Ririv "ca" plus the rest is "cabd". Ping's order and exclusions are
    // dropped, and it shows the Ririv film from here on.
    EXPECT_TRUE(p.migrateCutLists());
    EXPECT_EQ(cuts(p), "dba|acd|cabd");
    EXPECT_EQ(orders(p), "-|-|-|-");
    EXPECT_EQ(exclusions(p), "|||");
    EXPECT_EQ(letters(p.media(RenderFormat::ping9x16)), "cabd");

    // The return value tells whether anything changed, so a second run must report false and alter
    // nothing.
    const Project migrated = p;
    EXPECT_FALSE(p.migrateCutLists());
    EXPECT_EQ(p, migrated);

    // A lane that has its cut keeps it; the others are frozen from their legacy state.
    Project partial = listing("ss");
    partial.horizontalCut = ids("b");
    partial.verticalExcluded = ids("a");
    EXPECT_TRUE(partial.migrateCutLists());
    EXPECT_EQ(cuts(partial), "b|b|ab");

    // All three present: stray legacy lists are not even tidied.
    Project done = withCuts("ss", "a", "", "b");
    done.pingExcluded = ids("a");
    EXPECT_FALSE(done.migrateCutLists());
    EXPECT_EQ(letters(done.pingExcluded), "a");
}

TEST(ProjectLanesTest, setStyleWritesTheLaneStyle)
{
    Project p = listing("");
    p.setStyle(styleWithShot(2), RenderFormat::portrait4x5);
    p.setStyle(styleWithShot(4), RenderFormat::ping9x16);
    p.setStyle(styleWithShot(3), RenderFormat::ririv9x16);
    p.setStyle(styleWithShot(1), RenderFormat::horizontal16x9);
    // The 4:5 call is the one that must have written the vertical style, as no call names 9:16.
    EXPECT_EQ(p.horizontalStyle, styleWithShot(1));
    EXPECT_EQ(p.verticalStyle, styleWithShot(2));
    EXPECT_EQ(p.ririvStyle, styleWithShot(3));
    EXPECT_EQ(p.pingStyle, styleWithShot(4));
}

TEST(ProjectLanesTest, tagCaptionsFillOnlyEmptyOverlaysOfLaneMembers)
{
    Project p = withCuts("sssss", "abcde", "bcd", "");
    p.photos[0].tag = roomTag("front porch");
    p.photos[1].tag = roomTag("kitchen");
    // Present but empty is treated like absent, so the caption is written over it.
    p.photos[1].horizontalOverlayText = QString();  // empty: filled
    p.photos[2].tag = roomTag("den");
    p.photos[2].horizontalOverlayText = QStringLiteral("Cosy den");
    p.photos[3].tag = MediaTag{};  // names nothing known: no caption
    p.photos[4].tag = roomTag("office");
    p.photos[4].verticalOverlayText = QStringLiteral("");

    // Counts the texts written: a, b and e. c keeps its own text, and d has a tag that yields no
    // caption, so its text stays absent.
    EXPECT_EQ(p.applyTagCaptions(RenderFormat::horizontal16x9), 3);
    EXPECT_EQ(p.photos[0].horizontalOverlayText, QStringLiteral("Front Porch"));
    EXPECT_EQ(p.photos[1].horizontalOverlayText, QStringLiteral("Kitchen"));
    EXPECT_EQ(p.photos[2].horizontalOverlayText, QStringLiteral("Cosy den"));
    EXPECT_FALSE(p.photos[3].horizontalOverlayText);
    EXPECT_EQ(p.photos[4].horizontalOverlayText, QStringLiteral("Office"));
    EXPECT_FALSE(p.photos[0].verticalOverlayText);

    // 4:5 writes the vertical texts, and only for the vertical film's members.
    EXPECT_EQ(p.applyTagCaptions(RenderFormat::portrait4x5), 2);
    EXPECT_FALSE(p.photos[0].verticalOverlayText);
    EXPECT_EQ(p.photos[1].verticalOverlayText, QStringLiteral("Kitchen"));
    EXPECT_EQ(p.photos[2].verticalOverlayText, QStringLiteral("Den"));
    // Qt compares a null and an empty string as equal, so this holds for the empty text set above.
    EXPECT_EQ(p.photos[4].verticalOverlayText, QString());

    // The texts written by the previous call are no longer empty, so repeating it writes none. The
    // Ririv cut below is empty and has no member to caption.
    EXPECT_EQ(p.applyTagCaptions(RenderFormat::portrait4x5), 0);
    EXPECT_EQ(p.applyTagCaptions(RenderFormat::ririv9x16), 0);
}
