/*
 * Checks which keys the grid's key map takes in each mode and what they change. A row is a string
 * of presses; run() resets the store, history and surface, puts the cursor on b, feeds the presses
 * to a new GridKeyMap and compares the answer to the last one. The row's check then looks at the
 * stored project, the fake surface and the history. The mode comes from GridInputs, so the same
 * letter or digit can act in one table and be refused in another.
 */
#include "Features/MediaGrid/Editing/GridKeyMap.h"

#include "GridEditFixture.h"
#include "Support/ListingTagReader.h"

#include <gtest/gtest.h>

#include <QStringList>

using LaneFixtures::ids;
using LaneFixtures::letters;

namespace {

// "Shift+Tab", "Ctrl+A", "Alt+6", "Delete", "k": one press as the platform reports it.
GridKeyPress press(const QString& token)
{
    // The last part names the key and the parts before it are modifiers. A modifier other than
    // Ctrl, Alt or Meta counts as Shift.
    QStringList parts = token.split(u'+');
    const QString name = parts.takeLast();
    GridKeyPress key;
    for (const QString& modifier : parts)
        key.modifiers |= modifier == u"Ctrl" ? Qt::ControlModifier
                         : modifier == u"Alt" ? Qt::AltModifier
                         : modifier == u"Meta" ? Qt::MetaModifier
                                               : Qt::ShiftModifier;
    static const QHash<QString, int> named = {
        {"Space", Qt::Key_Space}, {"Tab", Qt::Key_Tab},         {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},
        {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},       {"Delete", Qt::Key_Delete}, {"Backspace", Qt::Key_Backspace},
        {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape},
    };
    // Named keys leave the text empty, except Space. Shift+Tab is turned into Key_Backtab, which
    // Qt sends for it, while the Shift flag stays set.
    if (named.contains(name)) {
        key.key = named[name];
        if (key.key == Qt::Key_Tab && key.modifiers.testFlag(Qt::ShiftModifier))
            key.key = Qt::Key_Backtab;
        if (key.key == Qt::Key_Space)
            key.text = QStringLiteral(" ");
        return key;
    }
    // Qt's codes for letters and digits equal their upper-case Latin characters, so "k" gives
    // Key_K. Only the first character counts.
    key.key = name.toUpper().front().unicode();
    // As on this platform: Ctrl types a control character, Shift an upper-case letter.
    if (!key.modifiers.testFlag(Qt::ControlModifier))
        key.text = key.modifiers.testFlag(Qt::ShiftModifier) ? name.toUpper() : name;
    return key;
}

using Check = std::function<void(const Project&, const FakeGridSurface&, const UndoManager&)>;

struct Row {
    const char* keys;  // presses, space-separated; the last one's answer is `handled`
    bool handled;
    Check check;
};

class GridKeyMapTest : public GridEditFixture {
protected:
    // Four stills and a video, e. The base constructor has stored the listing by the time stored()
    // is read, so `initial` carries the id by which the binding finds it.
    GridKeyMapTest() : GridEditFixture("ssssv") { initial = stored(); }

    // Each row starts on tile b, selected, in a fresh grid of the mode.
    void run(const GridInputs& mode, const QList<Row>& rows, const std::function<void(Project&)>& setup = {})
    {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.keys);
            Project start = initial;
            if (setup)
                setup(start);
            store.setProjects({start});
            undo.clear();
            // The surface is replaced in place because `edits` works on this same object. Mode,
            // cursor, anchor and selection are set afterwards, or the assignment would wipe them.
            surface = FakeGridSurface(surfaceList());
            surface.editInputs = mode;
            surface.cursor = 1;
            surface.anchor = 1;
            select("b");
            // A new map and a reset surface keep a tag begun with "t" in one row from swallowing
            // the first key of the next.
            GridKeyMap keys(listing, surface, edits);
            bool handled = false;
            for (const QString& token : QString::fromLatin1(row.keys).split(u' '))
                handled = keys.handle(press(token));
            EXPECT_EQ(handled, row.handled);
            if (row.check)
                row.check(stored(), surface, undo);
        }
    }

    std::function<QList<QUuid>()> surfaceList()
    {
        return [this] {
            QList<QUuid> listed;
            for (const ProjectPhoto& item : stored().photos)
                listed.append(item.id);
            return listed;
        };
    }

    static Check cursorAt(qsizetype at, const char* selected)
    {
        return [=](const Project&, const FakeGridSurface& grid, const UndoManager&) {
            EXPECT_EQ(grid.cursor, at);
            // A QSet has no fixed order, so the selection is sorted by letter before it is
            // compared.
            QList<QUuid> sorted = grid.selected.values();
            std::ranges::sort(sorted, [](const QUuid& a, const QUuid& b) { return letters({a}) < letters({b}); });
            EXPECT_EQ(letters(sorted), selected);
        };
    }
    static Check label(char item, std::optional<ColorLabel> expected, qsizetype cursor)
    {
        return [=](const Project& project, const FakeGridSurface& grid, const UndoManager&) {
            EXPECT_EQ(project.photos[item - 'a'].colorLabel, expected);
            EXPECT_EQ(grid.cursor, cursor);
        };
    }
    static Check unchanged(const Project& before, qsizetype cursor = 1)
    {
        // The project is copied into the lambda, which runs later, when run() reaches the row. The
        // default cursor of 1 is the starting tile b.
        return [before, cursor](const Project& project, const FakeGridSurface& grid, const UndoManager& history) {
            EXPECT_EQ(project, before);
            EXPECT_EQ(grid.cursor, cursor);
            EXPECT_FALSE(history.canUndo());
        };
    }

    Project initial;
};

}  // namespace

TEST_F(GridKeyMapTest, inventory)
{
    // The rows with k and q rest on these: K is a zone letter and Q is not, so "t k" tags and "t
    // q" is only swallowed.
    ASSERT_TRUE(ListingTagReader::zoneLetters().contains(QStringLiteral("K")));
    ASSERT_FALSE(ListingTagReader::zoneLetters().contains(QStringLiteral("Q")));
    const Project& same = initial;
    // Steps of four columns are clamped: Down from 1 reaches 5 and becomes 4, e; Shift+Up goes to
    // 0 and selects ab, and the plain Up after it narrows that to a. "6 Left 6" labels b and moves
    // to c, returns, then clears the label and moves again. After "t", q is taken though it names
    // no zone, and it ends the tag, so the k in "t q k" is refused.
    run(GridInputs{},
        {
            {"Space", true, [](auto&, auto& grid, auto&) { EXPECT_EQ(grid.detailsOpened, 1); }},
            {"Tab", true, cursorAt(2, "c")},
            {"Shift+Tab", true, cursorAt(0, "a")},
            {"Ctrl+Right", true, cursorAt(2, "c")},
            {"Shift+Right", true, cursorAt(2, "bc")},
            {"Down", true, cursorAt(4, "e")},
            {"Shift+Up Up", true, cursorAt(0, "a")},
            {"Delete", true,
             [](const Project& project, auto& grid, const UndoManager& history) {
                 EXPECT_EQ(letters(project.photos), "acde");
                 EXPECT_TRUE(grid.selected.isEmpty());
                 EXPECT_EQ(history.undoTitle(), QStringLiteral("Undo Delete Photos"));
             }},
            {"Backspace", true, [](const Project& project, auto&, auto&) { EXPECT_EQ(letters(project.photos), "acde"); }},
            {"Return", false, unchanged(same)},
            {"Ctrl+A", true, cursorAt(1, "abcde")},
            {"Ctrl+K", false, unchanged(same)},
            {"Alt+6", true, label('b', ColorLabel::red, 2)},
            {"6", true, label('b', ColorLabel::red, 2)},
            {"9", true, label('b', ColorLabel::blue, 2)},
            {"6 Left 6", true, label('b', std::nullopt, 2)},
            {"5", false, unchanged(same)},
            {"i", false, unchanged(same)},
            {"x", false, unchanged(same)},
            {"1", false, unchanged(same)},
            {"p", false, unchanged(same)},
            {"j", false, unchanged(same)},
            {"t", true, unchanged(same)},
            {"t k", true,
             [](auto&, const FakeGridSurface& grid, auto&) {
                 EXPECT_EQ(grid.zonesApplied, QStringList{"K:b"});
                 EXPECT_EQ(grid.cursor, 2);
             }},
            {"Shift+T Shift+K", true, [](auto&, auto& grid, auto&) { EXPECT_EQ(grid.zonesApplied, QStringList{"K:b"}); }},
            {"t q", true, unchanged(same)},
            {"t q k", false, unchanged(same)},
            {"t j", true, unchanged(same)},
            {"t Right k", true,
             [](auto&, const FakeGridSurface& grid, auto&) {
                 // The arrow keeps the tag waiting and moves its target from b to c; tagging then
                 // advances from 2 to 3.
                 EXPECT_EQ(grid.zonesApplied, QStringList{"K:c"});
                 EXPECT_EQ(grid.cursor, 3);
             }},
        });
}

// Nothing selected and no cursor: no target, and Delete has nothing to delete.
TEST_F(GridKeyMapTest, inventoryWithoutATargetLetsKeysTravelOn)
{
    // run() would set a cursor and a selection, so the map is used directly on the untouched
    // surface, which has neither.
    surface.editInputs = GridInputs{};
    GridKeyMap keys(listing, surface, edits);
    for (const char* token : {"Delete", "t", "6", "Alt+7", "Return"})
        EXPECT_FALSE(keys.handle(press(QString::fromLatin1(token)))) << token;
    EXPECT_TRUE(keys.handle(press(QStringLiteral("Space"))));
    EXPECT_EQ(master(), "abcde");
}

TEST_F(GridKeyMapTest, clipFactory)
{
    const auto walkthrough = [](Project& project) { project.walkthroughMode = true; };
    Project same = initial;
    // `same` gets the setup too, because rows start in walkthrough mode and unchanged() compares
    // the whole project.
    walkthrough(same);
    const auto move = [](BRollMove expected, qsizetype cursor) -> Check {
        return [=](const Project& project, const FakeGridSurface& grid, auto&) {
            EXPECT_EQ(project.photos[1].bRollMove, expected);
            EXPECT_EQ(project.photos[1].pairedWithID, std::nullopt);
            EXPECT_EQ(grid.cursor, cursor);
        };
    };
    const auto partnerOf = [](char lead, std::optional<char> partner, qsizetype cursor) -> Check {
        return [=](const Project& project, const FakeGridSurface& grid, auto&) {
            EXPECT_EQ(project.photos[lead - 'a'].pairedWithID, partner ? std::optional(at(*partner)) : std::nullopt);
            EXPECT_EQ(grid.cursor, cursor);
        };
    };
    // Plain digits set a BRollMove here and labels need Alt. "6 Left 0" replaces orbitLeft with
    // pushIn. Pairing b with c jumps from 1 to 3, past both; releasing b with "u" advances only to
    // 2. On the second "p" c is taken and d follows; on the third c is free again.
    run(clipFactory(),
        {
            {"6", true, move(BRollMove::orbitLeft, 2)},
            {"1", true, move(BRollMove::pushIn, 2)},
            {"6 Left 0", true, move(BRollMove::pushIn, 2)},
            {"9", false, unchanged(same)},
            {"Alt+6", true, label('b', ColorLabel::red, 2)},
            {"t", false, unchanged(same)},
            {"j", false, unchanged(same)},
            {"x", true,
             [](const Project& project, const FakeGridSurface& grid, auto&) {
                 EXPECT_TRUE(project.isExcludedEverywhere(at('b')));
                 EXPECT_EQ(grid.cursor, 2);
             }},
            {"x Left i", true,
             [](const Project& project, auto&, auto&) { EXPECT_FALSE(project.isExcludedEverywhere(at('b'))); }},
            {"Delete", true,
             [](const Project& project, const FakeGridSurface& grid, const UndoManager& history) {
                 // Delete here excludes instead of removing: five items remain, the selection
                 // empties and no undo step is recorded.
                 EXPECT_TRUE(project.isExcludedEverywhere(at('b')));
                 EXPECT_EQ(letters(project.photos), "abcde");
                 EXPECT_TRUE(grid.selected.isEmpty());
                 EXPECT_FALSE(history.canUndo());
             }},
            {"p", true, partnerOf('b', 'c', 3)},
            // b already leads a pair: its partner counts as taken, then is free again.
            {"p Left Left p", true, partnerOf('b', 'd', 3)},
            {"p Left Left p Left Left p", true, partnerOf('b', 'c', 3)},
            {"p Left Left u", true, partnerOf('b', std::nullopt, 2)},
            // d pairs with e? e is a video: d's next free still is none, which clears its link.
            {"Right Right p", true, partnerOf('d', std::nullopt, 4)},
            {"Down 1", false, nullptr},  // the video under the cursor takes no walkthrough key
        },
        walkthrough);

    // The second still of a pair: "p" changes nothing and stays; "u" frees it from its lead.
    const auto paired = [](Project& project) {
        project.walkthroughMode = true;
        // The link is stored on a alone, so "u" pressed on b has to find the item that points to
        // it and clear that link.
        project.photos[0].pairedWithID = at('b');
    };
    Project pairedStart = initial;
    paired(pairedStart);
    run(clipFactory(),
        {{"p", true, unchanged(pairedStart)}, {"u", true, partnerOf('a', std::nullopt, 2)}}, paired);
}

TEST_F(GridKeyMapTest, curatedLane)
{
    const Project& same = initial;
    run(curating(RenderFormat::ririv9x16),
        {
            {"x", true,
             [](const Project& project, auto& grid, auto&) {
                 // Exclusion is per format in a curated lane: b leaves ririv9x16 and stays in
                 // horizontal16x9.
                 EXPECT_FALSE(project.isIncluded(at('b'), RenderFormat::ririv9x16));
                 EXPECT_TRUE(project.isIncluded(at('b'), RenderFormat::horizontal16x9));
                 EXPECT_EQ(grid.cursor, 2);
             }},
            {"Backspace", true,
             [](const Project& project, const FakeGridSurface& grid, auto&) {
                 EXPECT_FALSE(project.isIncluded(at('b'), RenderFormat::ririv9x16));
                 EXPECT_TRUE(grid.selected.isEmpty());
             }},
            {"6", false, unchanged(same)},
            {"1", false, unchanged(same)},
            {"t", false, unchanged(same)},
            {"Return", false, unchanged(same)},
        });
}

TEST_F(GridKeyMapTest, footageRoom)
{
    // A room lists videos; the film holds b and e.
    const auto cuts = [](Project& project) {
        // `initial` has one video, so the other items are converted. Seeding comes before the
        // explicit cut so that "be" stands; b's place in the vertical cut, checked below, comes
        // from the seeding.
        for (ProjectPhoto& item : project.photos)
            item.kind = MediaKind::video;
        project.seedCutsForNewListing();
        project.horizontalCut = ids("be");
    };
    // "Shift+Right Return" acts on b and c: b is already in the cut and stays, c is appended,
    // giving bec. After "Down Return Return" e is last again and the cut is be.
    run(footageRoom(RenderFormat::horizontal16x9),
        {
            {"Delete", true,
             [](const Project& project, const FakeGridSurface& grid, auto&) {
                 // A room goes on listing an item outside the film, so cursor and selection stay
                 // on b, unlike Delete in the other modes.
                 EXPECT_FALSE(project.isIncluded(at('b'), RenderFormat::horizontal16x9));
                 EXPECT_TRUE(project.isIncluded(at('b'), RenderFormat::vertical9x16));
                 EXPECT_EQ(grid.cursor, 1);
                 EXPECT_EQ(grid.selected.size(), 1);
             }},
            {"Shift+Right Return", true,
             [](const Project& project, auto&, auto&) { EXPECT_EQ(letters(project.horizontalCut), "bec"); }},
            {"Down Return Return", true,
             [](const Project& project, auto&, auto&) { EXPECT_EQ(letters(project.horizontalCut), "be"); }},
            {"x", true,
             [](const Project& project, auto&, auto&) { EXPECT_TRUE(project.isExcludedEverywhere(at('b'))); }},
            {"t x k", true,
             [](const Project& project, const FakeGridSurface& grid, auto&) {
                 // x acts while a tag is waiting and does not end it: b is excluded, the cursor
                 // moves to c, and k then tags c.
                 EXPECT_TRUE(project.isExcludedEverywhere(at('b')));
                 EXPECT_EQ(grid.zonesApplied, QStringList{"K:c"});
             }},
            {"7", true, label('b', ColorLabel::yellow, 2)},
        },
        cuts);
}
