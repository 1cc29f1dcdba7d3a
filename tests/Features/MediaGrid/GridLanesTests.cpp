/*
 * Checks which items a grid lists, in what order, and which of them its filters leave visible.
 * Short strings stand for whole listings, and two helpers turn the results back into strings, so
 * an expected value reads as the grid would. Listing comes first and filtering second: the filter
 * step returns positions into the full list, and the tests rely on those positions staying put
 * when items are hidden. The remaining tests cover the facts that decide which filters are
 * offered, the clearing of outdated filters, and the move badges.
 */
#include "Features/MediaGrid/GridLanes.h"
#include "Models/Listing/Project.h"
#include "support/LaneFixtures.h"

#include <gtest/gtest.h>

using namespace LaneFixtures;

// Named, so these helpers never meet a neighbour's in a batch of test files.
namespace GridLanesCases {

namespace {

const GridInputs inventory{};
const GridInputs factory{RenderFormat::horizontal16x9, std::nullopt, true, std::nullopt};
const GridInputs ririv{RenderFormat::ririv9x16, RenderFormat::ririv9x16, false, std::nullopt};
// Shares its format with cinemaLane in the shelf test below. They differ in which optional is set:
// the fourth field here makes a room, the second there makes a curated lane.
const GridInputs cinemaRoom{RenderFormat::horizontal16x9, std::nullopt, false, RenderFormat::horizontal16x9};

// The callback is where a caller may sort the items. Returning them unchanged leaves the mode's
// own order to be seen in the string.
std::string lane(const Project& project, const GridInputs& inputs)
{
    return letters(GridLanes::lanePhotos(project, inputs, [](const QList<ProjectPhoto>& items) { return items; }));
}

// Writes each visible letter with its position in the unfiltered list: "a0c2" means b, at position
// 1, is hidden.
std::string visible(const Project& project, const GridInputs& inputs, const GridFilters& filters,
                    const MediaTypeMap& types = {})
{
    const QList<ProjectPhoto> items =
        GridLanes::lanePhotos(project, inputs, [](const QList<ProjectPhoto>& all) { return all; });
    std::string word;
    for (int at : GridLanes::visiblePositions(items, project, inputs, filters, types))
        word += letters(QList<QUuid>{items[at].id}) + std::to_string(at);
    return word;
}

// Returns a reference into the project so a test can edit the item in place. It holds until the
// photo list is changed, and an unknown letter throws instead of giving a default item.
ProjectPhoto& item(Project& project, char letter)
{
    for (ProjectPhoto& each : project.photos)
        if (each.id == id(letter))
            return each;
    throw std::logic_error("no such item");
}

}  // namespace

TEST(GridLanes, EachModeListsItsItemsInItsOrder)
{
    struct Case {
        const char* name;
        std::function<void(Project&)> setup;
        GridInputs inputs;
        std::string expected;
    };
    // In "svsvs" a, c and e are stills, b and d videos. With c excluded from Ririv the lane reads
    // a, e, then c. With the cut e, a it keeps that order and c follows. In the factory two
    // exclusions leave a in place, while the third sends it to the end, giving "cea".
    const std::vector<Case> cases = {
        {"Inventory lists everything", [](Project&) {}, inventory, "abcde"},
        {"Ririv: stills only, the excluded still after the included ones",
         [](Project& p) { p.ririvExcluded = ids("c"); }, ririv, "aec"},
        {"Ririv with a cut: stills outside the cut follow in master order, the cut in its order",
         [](Project& p) { p.ririvCut = ids("ea"); }, ririv, "eac"},
        {"Factory keeps a still excluded from two lanes in place",
         [](Project& p) { p.horizontalExcluded = ids("a"); p.verticalExcluded = ids("a"); }, factory, "ace"},
        {"Factory moves a still excluded everywhere to the end",
         [](Project& p) { p.horizontalExcluded = p.verticalExcluded = p.ririvExcluded = ids("a"); }, factory, "cea"},
        {"Factory ignores the Ping lane",
         [](Project& p) { p.pingExcluded = ids("a"); }, factory, "ace"},
        {"A room lists every video, excluded ones too",
         [](Project& p) { p.horizontalExcluded = ids("d"); }, cinemaRoom, "bd"},
    };
    for (const Case& c : cases) {
        // A new project for each case, so that one setup's exclusions do not reach the next.
        Project project = listing("svsvs");
        c.setup(project);
        EXPECT_EQ(lane(project, c.inputs), c.expected) << c.name;
    }
    EXPECT_EQ(lane(listing("sss"), cinemaRoom), "") << "a room of a listing without videos is empty";
}

TEST(GridLanes, FiltersKeepPositionsIntoTheWholeList)
{
    Project project = listing("sss");
    item(project, 'a').colorLabel = ColorLabel::red;
    item(project, 'c').colorLabel = ColorLabel::red;
    EXPECT_EQ(visible(project, inventory, {}), "a0b1c2");
    // The second field keeps items with that label. An unset field, as in the line above, filters
    // nothing.
    EXPECT_EQ(visible(project, inventory, {{}, ColorLabel::red, {}}), "a0c2") << "gaps keep the whole list's offsets";

    item(project, 'b').aiProvenance = QStringLiteral("kling");
    item(project, 'c').isStudioProxy = true;
    // The third field has three states: unset shows both kinds, false hides created media, true
    // shows nothing else. Both b and c count as created, for different reasons.
    EXPECT_EQ(visible(project, inventory, {{}, {}, false}), "a0") << "AI clips and studio proxies are created";
    EXPECT_EQ(visible(project, inventory, {{}, {}, true}), "b1c2");

    const MediaTypeMap types = {{id('a'), MediaType::verticalPhoto}};
    // The first field lists types to hide, not types to keep, so a disappears and the other two
    // stay.
    const GridFilters hideVertical{{MediaType::verticalPhoto}, {}, {}};
    EXPECT_EQ(visible(project, inventory, hideVertical, types), "b1c2");
    EXPECT_EQ(visible(project, inventory, hideVertical, {}), "a0b1c2") << "an unclassified item is never hidden by type";
}

TEST(GridLanes, TheShelfHidesOnlyInTheFilmLanes)
{
    Project project = listing("sss");
    project.shelvedIDs = ids("b");
    // A film lane under curation, where b disappears but c keeps position 2. The shelved still is
    // therefore filtered from view and not taken out of the list.
    const GridInputs cinemaLane{RenderFormat::horizontal16x9, RenderFormat::horizontal16x9, false, std::nullopt};
    EXPECT_EQ(visible(project, cinemaLane, {}), "a0c2");
    EXPECT_EQ(visible(project, ririv, {}), "a0b1c2");
    EXPECT_EQ(visible(project, inventory, {}), "a0b1c2");
}

TEST(GridLanes, FilterFactsComeFromTheWholeListing)
{
    Project project = listing("svs");
    // The labels are set blue first and red second, so the expected order red, blue cannot come
    // from the order of the items.
    item(project, 'a').colorLabel = ColorLabel::blue;
    item(project, 'c').colorLabel = ColorLabel::red;
    const MediaTypeMap types = {{id('a'), MediaType::horizontalPhoto},
                                {id('b'), MediaType::verticalVideo},
                                {id('c'), MediaType::horizontalPhoto}};

    const FilterFacts all = GridLanes::filterFacts(project, inventory, types);
    EXPECT_EQ(all.presentTypes, (QList<MediaType>{MediaType::horizontalPhoto, MediaType::verticalVideo}));
    EXPECT_EQ(all.presentLabels, (QList<ColorLabel>{ColorLabel::red, ColorLabel::blue})) << "in declaration order";
    EXPECT_FALSE(all.hasCreatedMedia);
    EXPECT_TRUE(all.offersBar());
    // With the room's inputs the types come from its own list, which here is the video b.
    // typeCount takes no inputs and counts across the project, finding a and c.
    EXPECT_EQ(GridLanes::filterFacts(project, cinemaRoom, types).presentTypes, QList<MediaType>{MediaType::verticalVideo});
    EXPECT_EQ(GridLanes::typeCount(project, types, MediaType::horizontalPhoto), 2);

    // The second still has no entry in the type map and so adds no type.
    Project plain = listing("ss");
    EXPECT_FALSE(GridLanes::filterFacts(plain, inventory, {{id('a'), MediaType::horizontalPhoto}}).offersBar())
        << "one type, no labels, nothing created: no bar";
}

TEST(GridLanes, AFilterWhoseLastItemIsGoneIsCleared)
{
    const GridFilters filters{{MediaType::verticalVideo}, ColorLabel::red, true};
    const FilterFacts none{};
    // With false as the last argument the type filter survives although the facts hold no such
    // type; the label and the created filter are dropped either way. With true the types are
    // checked as well, which leaves an empty filter.
    EXPECT_EQ(GridLanes::pruned(filters, none, false), (GridFilters{{MediaType::verticalVideo}, {}, {}}));
    EXPECT_EQ(GridLanes::pruned(filters, none, true), GridFilters{});
    const FilterFacts present{{MediaType::verticalVideo}, {ColorLabel::red}, true};
    EXPECT_EQ(GridLanes::pruned(filters, present, true), filters);
}

TEST(GridLanes, MoveBadgesBelongToLanesAndTheFactory)
{
    Project project = listing("sss");
    project.walkthroughMode = true;
    EXPECT_FALSE(GridLanes::moveBadgeContext(project, inventory));
    EXPECT_FALSE(GridLanes::moveBadgeContext(project, cinemaRoom));
    // Equality with a default context also proves that the optional is set, which tells "a badge
    // without walkthrough" apart from "no badge" in the two modes above.
    EXPECT_EQ(GridLanes::moveBadgeContext(project, ririv), MoveBadgeContext{}) << "Ririv is never a walkthrough";
    // The factory follows the project's flag, as switching it off below shows.
    EXPECT_TRUE(GridLanes::moveBadgeContext(project, factory)->isWalkthrough);
    project.walkthroughMode = false;
    EXPECT_EQ(GridLanes::moveBadgeContext(project, factory), MoveBadgeContext{});
}

}  // namespace GridLanesCases
