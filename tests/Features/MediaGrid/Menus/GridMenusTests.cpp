/*
 * Checks the grid's context menus as plain data: a menu tree is built from the listing, the
 * surface and its inputs, then compared as text lines or walked by titles to run an entry's
 * action. Tests set the mode through the surface's inputs and read results back from the stored
 * listing. Menus are snapshots, so most checks build a fresh one after an edit. The second fixture
 * reuses the first for hero pairs, b-roll moves and the guides that open on first use.
 */
#include "Features/MediaGrid/Editing/CoverHeroes.h"
#include "Features/MediaGrid/Editing/HeroPairs.h"
#include "Features/MediaGrid/Menus/BulkSetters.h"
#include "Features/MediaGrid/Menus/GridMenus.h"
#include "Features/MediaGrid/Menus/MenuWidgets.h"
#include "Features/Shared/GuideSheet.h"
#include "Services/Composition/RenderJobFactory.h"
#include "../Editing/GridEditFixture.h"

#include <QMenu>

#include <algorithm>

namespace {

// A menu as one line per entry: "-" a divider, "Title>" a submenu, "*Title" a checked item,
// "(Title)" a disabled one.
QStringList describe(const MenuEntries& entries)
{
    // Disabled wins over checked, so a greyed entry that is also ticked reads "(Title)". An entry
    // with no check state and one that is unchecked both read as the bare title.
    QStringList lines;
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::separator:
            lines.append(QStringLiteral("-"));
            break;
        case MenuEntry::Kind::submenu:
        case MenuEntry::Kind::filled:
            lines.append(entry.title + u'>');
            break;
        default:
            lines.append(!entry.enabled ? u'(' + entry.title + u')' : entry.checked.value_or(false) ? u'*' + entry.title : entry.title);
        }
    }
    return lines;
}

const MenuEntry* entryAt(const MenuEntries& entries, const QStringList& path)
{
    // Descends one level per title and takes the first match. The result points into the caller's
    // entries, so a menu built inline is usable only until the end of that statement. An empty
    // path gives null, as a missing title does.
    const MenuEntries* level = &entries;
    const MenuEntry* found = nullptr;
    for (const QString& title : path) {
        const auto hit = std::ranges::find(*level, title, &MenuEntry::title);
        if (hit == level->end())
            return nullptr;
        found = &*hit;
        level = &found->children;
    }
    return found;
}

// How many entries of a tree carry the checkmark.
int checkmarks(const MenuEntries& entries)
{
    // Counts through all submenu levels, so a mark deep in a branch is found as well as one at the
    // top.
    int count = 0;
    for (const MenuEntry& entry : entries)
        count += (entry.checked.value_or(false) ? 1 : 0) + checkmarks(entry.children);
    return count;
}

// Items are named by letter in listing order: "sssvv" makes a, b and c stills, d and e videos.
class GridMenusTest : public GridEditFixture {
protected:
    GridMenusTest() : GridEditFixture("sssvv") {}

    GridMenuContext context()
    {
        // As in the application: the custom overlay sheet is there; prompt, preview and reframe are not yet.
        return {&listing, &surface, &edits, {}, {}, {}, {}, [](const QUuid&) {}, [this] { ++heroGuides; },
                [this] { ++moveGuides; }};
    }
    // Builds anew from the present listing and inputs on each call, so a test sees its last edit
    // without refreshing anything.
    MenuEntries item(char letter) { return GridMenus::itemMenu(context(), at(letter)); }
    MenuEntries selection() { return GridMenus::selectionMenu(context()); }
    void trigger(const MenuEntries& menu, const QStringList& path)
    {
        // A missing title, or an entry without an action such as a plain submenu, fails here with
        // the path printed. The assertion leaves only this helper; the calling test goes on.
        const MenuEntry* entry = entryAt(menu, path);
        ASSERT_TRUE(entry && entry->action) << path.join(u'/').toStdString();
        entry->action();
    }

    // The context's callbacks count here instead of opening a sheet, so a test can tell one
    // opening from two.
    int heroGuides = 0;  // how often each guide was asked to open
    int moveGuides = 0;
};

// One row: the inputs that set the mode, the letter of the item clicked, and the whole menu
// expected, dividers included.
struct ItemCase {
    const char* name;
    GridInputs inputs;
    char item;
    QStringList lines;
};

TEST_F(GridMenusTest, aTileMenuOffersWhatItsModeAndKindAllow)
{
    // Walkthrough mode stays on for all rows, yet the inventory, ririv and room rows expect no
    // hero pair lines: the listing's flag alone does not bring that section in.
    edit([](Project& p) { p.walkthroughMode = true; });
    const QStringList cinematic{"Hero pair with next photo", "B-roll move>", "-", "Hero Pair Tips\u2026", "B-Roll Move Tips\u2026"};
    const ItemCase cases[] = {
        {"inventory still", {}, 'a',
         {"Duplicate", "-", "-", "Color Label>", "-", "Use as Cover Hero", "Tag>", "-", "-", "Delete Photo from Project"}},
        {"inventory video", {}, 'd',
         {"Duplicate", "-", "-", "Color Label>", "-", "Use Frame as Cover Hero", "Tag>", "-", "-", "Delete Clip from Project"}},
        {"clip factory still", clipFactory(), 'a',
         QStringList{"Duplicate", "-", "Engine>", "-"} + cinematic
             + QStringList{"(Edit AI Prompt\u2026)", "(Preview Clip\u2026)", "-", "Color Label>", "-", "Use as Cover Hero", "-",
                           "Remove", "-", "Delete Photo from Project"}},
        {"walkthrough lane still", curating(RenderFormat::horizontal16x9), 'a',
         QStringList{"Remove from this cut", "-", "Duplicate", "-"} + cinematic
             + QStringList{"(Edit AI Prompt\u2026)", "(Camera Motion\u2026)", "(Preview Clip\u2026)", "Clip length>", "-",
                           "Text Overlay>", "-", "Color Label>", "-", "Delete Photo from Project"}},
        {"ririv still", curating(RenderFormat::ririv9x16), 'a',
         {"Remove from this cut", "-", "Duplicate", "-", "Camera Move>", "(Camera Motion\u2026)", "(Preview Clip\u2026)", "Clip length>", "-",
          "Text Overlay>", "-", "Color Label>", "-", "Delete Photo from Project"}},
        {"room video", footageRoom(RenderFormat::horizontal16x9), 'd',
         {"Duplicate", "-", "AI Cut (auto-pick best part)", "Trim Clip\u2026", "-", "Text Overlay>", "-", "Color Label>", "-",
          "Use Frame as Cover Hero", "Remove from Film", "-", "Tag>", "-", "-", "Delete Clip from Project"}},
    };
    for (const ItemCase& row : cases) {
        // The inputs are replaced whole, so nothing of the previous row's mode carries over.
        surface.editInputs = row.inputs;
        EXPECT_EQ(describe(item(row.item)), row.lines) << row.name;
    }
}

TEST_F(GridMenusTest, aTileMenuFollowsTheItemsState)
{
    surface.editInputs = curating(RenderFormat::ririv9x16);
    // Removing from the cut keeps the item in the listing, so its menu can still be built and now
    // opens with the opposite entry.
    trigger(item('a'), {"Remove from this cut"});
    EXPECT_EQ(describe(item('a')).first(), "Add to this cut");
    EXPECT_TRUE(describe(entryAt(item('b'), {"Camera Move"})->children).contains("*Auto (by room type)"));
    EXPECT_FALSE(describe(entryAt(item('b'), {"Camera Move"})->children).contains("Custom prompt\u2026"));
    // The steps below build on each other: b keeps the parallax and the 4s length set through the
    // menu, and each new menu must tick the stored value.
    trigger(item('b'), {"Camera Move", "3D Parallax (depth)"});
    EXPECT_EQ(describe(entryAt(item('b'), {"Camera Move"})->children).last(), "*3D Parallax (depth)");
    EXPECT_EQ(describe(entryAt(item('b'), {"Clip length"})->children).first(), "*Default");
    trigger(item('b'), {"Clip length", "4s"});
    EXPECT_EQ(describe(entryAt(item('b'), {"Clip length"})->children),
              (QStringList{"Default", "-", "2s", "3s", "*4s", "5s", "6s", "8s", "10s"}));
    // 7.5 seconds is neither the default nor one of the offered lengths, so no entry may be
    // ticked, not even the nearest.
    edit([](Project& p) { p.photos[1].clipSeconds = 7.5; });
    EXPECT_FALSE(describe(entryAt(item('b'), {"Clip length"})->children).join(' ').contains('*'));
    EXPECT_EQ(describe(entryAt(item('b'), {"Text Overlay"})->children), (QStringList{"None", "Just Listed", "Open House", "Custom\u2026"}));

    surface.editInputs = {};
    // Cover places follow the order of picking: a, b, c become heroes 1, 2 and 3. With three
    // taken, d's entry is still listed but disabled.
    for (char hero : {'a', 'b', 'c'})
        trigger(item(hero), {"Use as Cover Hero"});
    EXPECT_TRUE(describe(item('b')).contains("Remove from Cover (hero 2)"));
    EXPECT_TRUE(describe(item('d')).contains("(Use Frame as Cover Hero)"));

    surface.editInputs = clipFactory();
    trigger(item('a'), {"Remove"});
    EXPECT_TRUE(describe(item('a')).contains("Restore to All Cuts"));
}

TEST_F(GridMenusTest, theTagSubmenuGrowsWithTheTag)
{
    // The untagged list is 20 entries long. That length is the base for the mid(20) calls below,
    // which cut off the fixed part and leave what a tag adds.
    const QStringList untagged = describe(entryAt(item('a'), {"Tag"})->children);
    ASSERT_EQ(untagged.size(), 20);
    EXPECT_EQ(untagged[4], "K \u2014 Kitchen");

    // A tag from vision with confidence 0.6 is still unconfirmed, which is what brings in the
    // confirm entry and its divider.
    edit([](Project& p) { p.photos[0].tag = MediaTag{.zone = "S", .source = MediaTag::Source::vision, .confidence = 0.6}; });
    const MenuEntries tag = entryAt(item('a'), {"Tag"})->children;
    EXPECT_EQ(describe(tag).mid(20), (QStringList{"Room>", "-", "Confirm Tag (" + stored().photos[0].tag->code() + ")", "-", "Clear Tag"}));
    const QStringList rooms = describe(entryAt(tag, {"Room"})->children);
    EXPECT_EQ(rooms.first(), "Bedroom");
    EXPECT_EQ(rooms.last(), "Media Room");

    // Confirming keeps the tag but makes its source manual and its confidence 1.0. The confirm
    // entry then disappears, while Room and Clear Tag stay.
    trigger(tag, {"Confirm Tag (" + stored().photos[0].tag->code() + ")"});
    EXPECT_EQ(stored().photos[0].tag->source, MediaTag::Source::manual);
    EXPECT_EQ(stored().photos[0].tag->confidence, 1.0);
    EXPECT_EQ(describe(entryAt(item('a'), {"Tag"})->children).mid(20), (QStringList{"Room>", "-", "Clear Tag"}));
    trigger(item('a'), {"Tag", "Clear Tag"});
    EXPECT_FALSE(stored().photos[0].tag);
}

TEST_F(GridMenusTest, deletingOneItemIsOneStepThatUndoesExactly)
{
    // The whole project is compared after the undo, so any side effect of the delete that is not
    // rolled back fails the test, not just a missing clip.
    const Project before = stored();
    trigger(item('d'), {"Delete Clip from Project"});
    EXPECT_EQ(master(), "abce");
    EXPECT_EQ(undo.undoTitle(), "Undo " + GridMenus::deleteClipStep);
    undo.undo();
    EXPECT_EQ(stored(), before);
}

TEST_F(GridMenusTest, aFilmBuiltAfterADeleteLeavesTheItemOut)
{
    // Links run both ways round the items to be deleted: a leads to b, and c, which survives,
    // leads to a. The reel's own shot list names both a and b, so it must be trimmed too.
    edit([](Project& p) {
        p.photos[0].pairedWithID = at('b');
        p.photos[2].pairedWithID = at('a');
        for (Output& output : p.outputs)
            if (output.id == "feature1")
                output.mediaSelection = LaneFixtures::ids("abcd");
    });
    for (const char hero : {'b', 'e', 'c'})
        trigger(item(hero), {hero == 'e' ? "Use Frame as Cover Hero" : "Use as Cover Hero"});
    const ThumbnailHero outside{.source = ThumbnailHero::External{FileRef::make("/elsewhere/b.jpg")}};
    // The outside picture has a file as its source, not an item, so no delete may match it. Put in
    // front, it makes the heroes outside, b, e, c.
    edit([&](Project& p) { p.thumbnailConfig->heroes.prepend(outside); });
    trigger(item('b'), {"Delete Photo from Project"});
    // The second delete goes through the selection menu, so both the single and the bulk path have
    // to clear pairs, reel shots and covers.
    select("ae");
    trigger(selection(), {"Delete 2 from Project"});
    ASSERT_EQ(master(), "cd");

    const Output reel = *std::ranges::find(stored().outputs, QString("feature1"), &Output::id);
    // The job is made from the stored listing, so ids left behind in the reel or in a pair would
    // show up as shots or partners here.
    const RenderJob job = RenderJobFactory::make(stored(), store, {.format = reel.format, .output = reel});
    QList<QUuid> shots;
    for (const RenderJob::Photo& photo : job.photos) {
        shots.append(photo.id);
        EXPECT_FALSE(photo.pairedWithID) << "a shot paired with a deleted item";
    }
    EXPECT_EQ(LaneFixtures::letters(shots), "cd");

    // The covers keep the outside picture and the one of an item still in the listing.
    const QList<ThumbnailHero> heroes = stored().thumbnailConfig->heroes;
    // Of outside, b, e, c the deletes take b and e. Two remain, and c, now first in the listing,
    // sits at hero index 1.
    ASSERT_EQ(heroes.size(), 2);
    EXPECT_EQ(heroes[0], outside);
    EXPECT_EQ(CoverHeroes::index(stored(), stored().photos[0]), 1);
}

struct SelectionCase {
    const char* name;
    GridInputs inputs;
    QStringList lines;
};

TEST_F(GridMenusTest, aSelectionMenuOffersWhatItsModeAllows)
{
    // With all five items selected, stills and videos are mixed, so the titles count 5 whatever
    // the kinds.
    select("abcde");
    const SelectionCase cases[] = {
        {"inventory", {}, {"(5 selected)", "Color Label>", "Use for Feature Reel>", "-", "Tag 5 as Zone>", "Delete 5 from Project"}},
        {"clip factory", clipFactory(), {"(5 selected)", "Color Label>", "Use for Feature Reel>", "-", "Remove 5 Items", "Delete 5 from Project"}},
        {"ririv", curating(RenderFormat::ririv9x16),
         {"(5 selected)", "Camera Move>", "Text Overlay>", "Color Label>", "Use for Feature Reel>", "-", "Remove 5 from this cut"}},
        {"room", footageRoom(RenderFormat::vertical9x16),
         {"(5 selected)", "Color Label>", "Use for Feature Reel>", "-", "Add 5 to Film", "Remove 5 from Film", "Tag 5 as Zone>",
          "Delete 5 from Project"}},
    };
    for (const SelectionCase& row : cases) {
        surface.editInputs = row.inputs;
        EXPECT_EQ(describe(selection()), row.lines) << row.name;
    }
}

// The count is how many stored items satisfy the check after the action, over the whole listing.
struct SetterCase {
    QStringList path;
    std::function<bool(const ProjectPhoto&)> changed;
    int count;
};

TEST_F(GridMenusTest, bulkSettersWriteTheSelection)
{
    // The Address entry writes the listing's address, so one has to be set before the menu is
    // built.
    edit([](Project& p) {
        p.address = "12 Elm Road";
        p.photos[0].pairedWithID = at('b');
    });
    surface.editInputs = curating(RenderFormat::ririv9x16);
    select("abcde");
    const SetterCase cases[] = {
        {{"Camera Move", "Push in"}, [](const ProjectPhoto& i) { return i.motionStyle == MotionStyle::pushIn; }, 3},
        {{"Camera Move", "3D Parallax \u2014 on"}, [](const ProjectPhoto& i) { return i.parallax; }, 3},
        {{"Text Overlay", "Open House"}, [](const ProjectPhoto& i) { return i.verticalOverlayText == "Open House"; }, 5},
        {{"Text Overlay", "Address"}, [](const ProjectPhoto& i) { return i.verticalOverlayText == "12 Elm Road"; }, 5},
        {{"Text Overlay", "None"}, [](const ProjectPhoto& i) { return !i.verticalOverlayText && !i.horizontalOverlayText; }, 5},
    };
    // Rows share one listing and run in order. Camera moves reach the three stills only, overlays
    // all five items, and None comes last so that it has the address text to clear.
    for (const SetterCase& row : cases) {
        trigger(selection(), row.path);
        EXPECT_EQ(std::ranges::count_if(stored().photos, row.changed), row.count) << row.path.join(u'/').toStdString();
        // A write must leave the selection alone; the next row acts on the same five items.
        EXPECT_EQ(surface.selected.size(), 5);
    }

}

TEST_F(GridMenusTest, aBRollMoveEndsAPairAndSkipsVideos)
{
    // The setter changes the Project it is handed, here a local copy, so nothing reaches the
    // store. It returns the number of items written: a and b count, the video d does not and keeps
    // its old move.
    Project project = stored();
    project.photos[0].pairedWithID = at('b');
    project.photos[3].bRollMove = BRollMove::pushIn;
    EXPECT_EQ(BulkSetters::setBRollMove(project, {at('a'), at('b'), at('d')}, BRollMove::craneUp), 2);
    EXPECT_EQ(project.photos[0].bRollMove, BRollMove::craneUp);
    EXPECT_EQ(project.photos[1].bRollMove, BRollMove::craneUp);
    EXPECT_FALSE(project.photos[0].pairedWithID);
    EXPECT_EQ(project.photos[3].bRollMove, BRollMove::pushIn);
}

TEST_F(GridMenusTest, theBRollMoveTreeGroupsMovesByDirection)
{
    // Starts at a move other than the one triggered, so the last check can pass only if the entry
    // calls back with its own move.
    BRollMove picked = BRollMove::pushIn;
    const MenuEntries tree = GridMenus::bRollMoveTree([&](BRollMove m) { picked = m; }, {}, BRollMove::craneDown);
    EXPECT_EQ(describe(tree), (QStringList{"Push in", "Pull back", "Orbit>", "Tilt>", "Crane>"}));
    EXPECT_EQ(describe(entryAt(tree, {"Orbit"})->children), (QStringList{"Left", "Right"}));
    EXPECT_EQ(describe(entryAt(tree, {"Crane"})->children), (QStringList{"Up", "*Down"}));
    entryAt(tree, {"Tilt", "Up"})->action();
    EXPECT_EQ(picked, BRollMove::tiltUp);
}

TEST_F(GridMenusTest, featureReelsTakeTheVisibleSelectionInGridOrder)
{
    select("abcde");
    // Five items are selected but the grid shows e and b, so the reel gets just those two, in
    // shown order rather than listing order.
    surface.shown = LaneFixtures::ids("eb");
    trigger(selection(), {"Use for Feature Reel", "Feature Reel #1"});
    const auto reel = [this](const char* id) { return *std::ranges::find(stored().outputs, QString(id), &Output::id); };
    EXPECT_EQ(LaneFixtures::letters(reel("feature1").mediaSelection), "eb");  // the grid shows e first
    EXPECT_TRUE(reel("feature1").enabled);
    // The title warns how many shots a new pick would replace; the second reel, still without
    // shots, has the plain title.
    EXPECT_EQ(describe(entryAt(selection(), {"Use for Feature Reel"})->children),
              (QStringList{"Feature Reel #1 \u2014 replace 2 shots", "Feature Reel #2", "-", "Clear Both"}));

    trigger(selection(), {"Use for Feature Reel", "Clear Both"});
    EXPECT_EQ(LaneFixtures::letters(reel("feature1").mediaSelection), "-");
    EXPECT_FALSE(reel("feature1").enabled);
    EXPECT_FALSE(reel("feature2").enabled);
}

TEST_F(GridMenusTest, menuTitlesShowAnAmpersandAsWritten)
{
    // Qt takes a single ampersand in an action's text as a shortcut marker and draws a doubled one
    // as "&". The nested entry checks that submenu titles are escaped as well.
    std::unique_ptr<QMenu> menu(MenuWidgets::build({MenuEntry::item("R&D Room", [] {}), MenuEntry::separator(),
                                                    MenuEntry::submenu("Tag", {MenuEntry::item("Confirm Tag (A&B)", [] {})})}));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "R&&D Room");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->menu()->actions().first()->text(), "Confirm Tag (A&&B)");
}

// The AI Cinematic section of stills a, b and c, all pairing candidates of the Clip Factory.
class AICinematicMenuTest : public GridMenusTest {
protected:
    AICinematicMenuTest()
    {
        edit([](Project& p) { p.walkthroughMode = true; });
        surface.editInputs = clipFactory();
    }

    MenuEntries section(char letter)
    {
        // The search result is used unchecked, so the letter must belong to an item still in the
        // listing.
        return GridMenus::aiCinematicMenu(context(), *std::ranges::find(stored().photos, at(letter), &ProjectPhoto::id));
    }
    // Letters are turned into positions ('c' is index 2), which holds only while the listing keeps
    // its starting order and length. The link is stored on the lead, so a partner reads as empty
    // here.
    std::optional<QUuid> partnerOf(char letter) const { return stored().photos[letter - 'a'].pairedWithID; }
    // Writes the link directly, bypassing the menu action, so no guide is opened or counted by the
    // setup.
    void pair(char lead, char partner)
    {
        edit([&](Project& p) { p.photos[lead - 'a'].pairedWithID = at(partner); });
    }
};

TEST_F(AICinematicMenuTest, theSectionShowsALeadAPartnerAndAnUnpairedStill)
{
    pair('a', 'b');
    const QStringList tail{"B-roll move>", "-", "Hero Pair Tips\u2026", "B-Roll Move Tips\u2026"};
    EXPECT_EQ(describe(section('a')), QStringList{"*Hero pair with next photo"} + tail);
    EXPECT_EQ(describe(section('b')),
              (QStringList{"(In a hero pair \u2014 travels FROM its lead photo)", "Break Pair (make this its own shot)"} + tail));
    EXPECT_EQ(describe(section('c')), QStringList{"Hero pair with next photo"} + tail);
    // Checked must be present and false, not absent; the text lines above cannot show that
    // difference.
    EXPECT_EQ(entryAt(section('c'), {"Hero pair with next photo"})->checked, false);
}

TEST_F(AICinematicMenuTest, theToggleTakesTheNextFreeStill)
{
    trigger(section('a'), {"Hero pair with next photo"});
    EXPECT_EQ(partnerOf('a'), at('b'));
    // Breaking from the partner's menu has to find the lead, since it is a that holds the link.
    trigger(section('b'), {"Break Pair (make this its own shot)"});
    EXPECT_FALSE(partnerOf('a'));
    EXPECT_EQ(describe(section('b')).first(), "Hero pair with next photo");

    // b leads c: neither is free for a, and c, the last candidate, has nobody after it.
    pair('b', 'c');
    trigger(section('a'), {"Hero pair with next photo"});
    EXPECT_FALSE(partnerOf('a'));
    EXPECT_EQ(describe(section('a')).first(), "Hero pair with next photo");
    // Now b is free again, but c still gets no partner: the search looks only forward and does not
    // wrap round to a or b.
    edit([](Project& p) { p.photos[1].pairedWithID.reset(); });
    trigger(section('c'), {"Hero pair with next photo"});
    EXPECT_FALSE(partnerOf('c'));

    pair('a', 'b');
    trigger(section('a'), {"Hero pair with next photo"});
    EXPECT_FALSE(partnerOf('a'));
}

TEST_F(AICinematicMenuTest, aMoveMakesALeadItsOwnShot)
{
    pair('a', 'b');
    edit([](Project& p) { p.photos[1].bRollMove = BRollMove::tiltDown; });
    // The partner offers moves too, its own marked, and only one in the whole tree.
    const MenuEntries partner = section('b');
    EXPECT_EQ(describe(entryAt(partner, {"B-roll move", "Tilt"})->children), (QStringList{"Up", "*Down"}));
    EXPECT_EQ(checkmarks(entryAt(partner, {"B-roll move"})->children), 1);

    // Picking a move for the lead drops its link, so b turns back into an unpaired still with the
    // toggle on offer.
    trigger(section('a'), {"B-roll move", "Orbit", "Left"});
    EXPECT_EQ(stored().photos[0].bRollMove, BRollMove::orbitLeft);
    EXPECT_FALSE(partnerOf('a'));
    EXPECT_EQ(describe(section('b')).first(), "Hero pair with next photo");

    // Here a and b have different moves and c has none set by this test; the bulk tree ticks
    // nothing.
    select("abc");
    surface.editInputs = curating(RenderFormat::horizontal16x9);
    EXPECT_EQ(checkmarks(entryAt(selection(), {"AI Cinematic b-roll move"})->children), 0);
}

TEST_F(AICinematicMenuTest, theFactoryPairsItsOwnStillsWhateverTheFormat)
{
    // Out of the vertical film, b is no vertical candidate; the factory still offers it.
    edit([](Project& p) { p.setIncluded(at('b'), RenderFormat::vertical9x16, false); });
    // The format is set on top of the factory inputs. The check below makes sure the format really
    // narrows the candidates, without which picking b would prove nothing.
    surface.editInputs.editingFormat = RenderFormat::vertical9x16;
    ASSERT_NE(HeroPairs::candidates(stored(), false, RenderFormat::vertical9x16).size(), 3);
    trigger(section('a'), {"Hero pair with next photo"});
    EXPECT_EQ(partnerOf('a'), at('b'));
}

TEST_F(AICinematicMenuTest, aStillGoneSinceTheMenuOpenedIsWrittenNothing)
{
    // The menu is kept from before the removal, so its actions still refer to a. Both must notice
    // that the still is gone and neither write nor fall on the item now in its place.
    const MenuEntries menu = section('a');
    edit([](Project& p) { p.photos.removeFirst(); });
    const Project before = stored();
    trigger(menu, {"Hero pair with next photo"});
    trigger(menu, {"B-roll move", "Push in"});
    EXPECT_EQ(stored(), before);
}

TEST_F(AICinematicMenuTest, theMoveGuideOpensAfterTheFirstMoveEverPicked)
{
    select("abc");
    // Each function returns a copy of the children, which outlives the menu it was cut from. The
    // bulk one also switches the inputs, and they stay switched for the later single picks.
    const std::function<MenuEntries()> single = [this] { return entryAt(section('a'), {"B-roll move"})->children; };
    const std::function<MenuEntries()> bulk = [this] {
        surface.editInputs = curating(RenderFormat::horizontal16x9);
        return entryAt(selection(), {"AI Cinematic b-roll move"})->children;
    };
    for (const auto& [name, tree] : {std::pair{"single", single}, std::pair{"bulk", bulk}}) {
        // The shown flag lives in shared defaults, so it is removed at the start of each round;
        // otherwise the bulk round would find it set by the single one.
        Defaults::standard().remove(BRollMoveGuide::shownKey);
        moveGuides = 0;
        trigger(tree(), {"Push in"});
        EXPECT_EQ(moveGuides, 1) << name;
        // Once shown, the guide stays closed for further picks from either menu, as both go by the
        // same flag.
        trigger(tree(), {"Crane", "Up"});
        trigger(single(), {"Pull back"});
        EXPECT_EQ(moveGuides, 1) << name;
        EXPECT_EQ(Defaults::standard().boolValue(BRollMoveGuide::shownKey), true) << name;
    }
    // The tips entry ignores the flag: one opening from the bulk round plus two here makes three.
    trigger(section('a'), {"B-Roll Move Tips\u2026"});
    trigger(section('a'), {"B-Roll Move Tips\u2026"});
    EXPECT_EQ(moveGuides, 3);
    EXPECT_EQ(heroGuides, 0);
}

TEST_F(AICinematicMenuTest, thePairGuideOpensTheFirstTimeTheToggleIsTurnedOn)
{
    // The guide follows the turning on, not the result, so it opens although c finds nobody to
    // pair with.
    trigger(section('c'), {"Hero pair with next photo"});  // no partner after the last still
    EXPECT_EQ(heroGuides, 1);
    pair('a', 'b');
    trigger(section('a'), {"Hero pair with next photo"});  // turned off
    trigger(section('a'), {"Hero pair with next photo"});
    EXPECT_EQ(heroGuides, 1);
    // Asking by hand opens the guide again even though its first showing is used up.
    trigger(section('a'), {"Hero Pair Tips\u2026"});
    EXPECT_EQ(heroGuides, 2);
    EXPECT_EQ(moveGuides, 0);
}

TEST_F(AICinematicMenuTest, turningTheToggleOffNeverAsksForTheGuide)
{
    pair('a', 'b');
    trigger(section('a'), {"Hero pair with next photo"});
    EXPECT_EQ(heroGuides, 0);
    // The key must be absent, not merely false: turning off does not use up the first showing.
    EXPECT_FALSE(Defaults::standard().contains(HeroPairGuide::shownKey));
}

}  // namespace
