/*
 * Checks how TileComposer turns a project and one of its items into the TileModel that a tile
 * shows, and how a click on the membership control changes the project. The mode decides which
 * numbers, badges, chips and controls appear, while the grid state adds selection, dragging and
 * the info row. The tests edit a small project and compose again, since a model is a snapshot that
 * does not follow later edits. Items are named by letters in list order, and in the listings an s
 * makes a still and a v a video.
 */
#include "Features/MediaGrid/Tile/TileComposer.h"
#include "support/LaneFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using LaneFixtures::id;

namespace {

using Kind = TileMode::Kind;

// Each mode pairs a kind of grid with a format. For a curated lane or a room, the format says
// which film's membership counts.
const TileMode inventoryMode{Kind::inventory, RenderFormat::horizontal16x9};
const TileMode factoryMode{Kind::clipFactory, RenderFormat::horizontal16x9};
const TileMode ririvMode{Kind::curatedLane, RenderFormat::ririv9x16};
const TileMode cinemaRoomMode{Kind::footageRoom, RenderFormat::horizontal16x9};

// Returns a reference into the project's own list, so it holds only until that list changes.
const ProjectPhoto& item(const Project& project, char letter)
{
    for (const ProjectPhoto& photo : project.photos)
        if (photo.id == id(letter))
            return photo;
    // A reference cannot be empty, so a wrong letter in a test ends that test with an exception.
    throw std::logic_error("no such item");
}

// Works the room sets out anew on each call, so edits made between two calls are seen.
TileModel compose(const Project& project, char letter, int index, const TileMode& mode, const TileGridState& state = {},
                  const TileExtras& extras = {})
{
    const TileRoomSets rooms = TileRoomSets::of(project);
    return TileComposer::compose(project, item(project, letter), index, mode, state,
                                 mode.isInventoryOrRoom() ? &rooms : nullptr, extras);
}

// Writes the dots as one word, with a capital for a filled dot and a small letter for an empty
// one: C filled and R empty read "Cr".
QString dots(const TileModel& tile)
{
    QString out;
    for (const TileRoomDot& dot : tile.roomDots)
        out += dot.filled ? dot.letter : dot.letter.toLower();
    return out;
}

}  // namespace

TEST(TileComposer, numbersAndDimmingFollowTheModeAndTheLanes)
{
    Project project = LaneFixtures::listing("ssss");
    project.setFilm(LaneFixtures::ids("abd"), RenderFormat::ririv9x16);  // c is outside the Ririv cut
    for (RenderFormat format : Project::allLaneFormats)
        project.setIncluded(id('b'), format, false);  // b left out of all three lanes…
    project.setIncluded(id('d'), RenderFormat::horizontal16x9, false);  // …d of two only
    project.setIncluded(id('d'), RenderFormat::vertical9x16, false);

    struct Row {
        TileMode mode;
        char letter;
        int index;
        std::optional<int> position;
        double opacity;
    };
    // The number is the index plus one, and left-out items keep their place: d at index 3 is
    // number 4 although b before it has none. In the Clip Factory an item dims only when it is out
    // of all the lanes, while a curated lane looks at its own cut.
    const Row rows[] = {
        {inventoryMode, 'b', 1, std::nullopt, 1.0},   // the Inventory: always in, never numbered
        {cinemaRoomMode, 'b', 1, std::nullopt, 1.0},  // a room too
        {factoryMode, 'a', 0, 1, 1.0},
        {factoryMode, 'b', 1, std::nullopt, 0.32},    // excluded everywhere
        {factoryMode, 'd', 3, 4, 1.0},                // excluded from two lanes only
        {ririvMode, 'a', 0, 1, 1.0},
        {ririvMode, 'c', 2, std::nullopt, 0.32},      // outside the cut
    };
    for (const Row& row : rows) {
        const TileModel tile = compose(project, row.letter, row.index, row.mode);
        EXPECT_EQ(tile.position, row.position) << row.letter << int(row.mode.kind);
        EXPECT_DOUBLE_EQ(tile.opacity, row.opacity) << row.letter << int(row.mode.kind);
    }

    project.setIncluded(id('c'), RenderFormat::ririv9x16, true);  // the toggle brings it back
    const TileModel back = compose(project, 'c', 2, ririvMode);
    // c takes the number of its place in the list, index 2 plus one, although it joined the cut
    // last.
    EXPECT_EQ(back.position, 3);
    EXPECT_DOUBLE_EQ(back.opacity, 1.0);
    EXPECT_EQ(back.membership, TileMembership::includeToggle);
    EXPECT_TRUE(back.included);
}

// Dragging replaces the dimming of a left-out item and does not multiply with it: e shows 0.65,
// not 0.65 times 0.32.
TEST(TileComposer, draggedTilesDimToTwoThirdsEvenWhenLeftOut)
{
    Project project = LaneFixtures::listing("sssss");
    for (RenderFormat format : Project::allLaneFormats)
        project.setIncluded(id('e'), format, false);
    // d and e stay outside the selection, so they can stand for tiles that drag alone.
    const QSet<QUuid> selected{id('a'), id('b'), id('c')};
    struct Row {
        std::optional<QUuid> dragged;
        char letter;
        double opacity;
    };
    const Row rows[] = {
        {id('b'), 'a', 0.65}, {id('b'), 'c', 0.65}, {id('b'), 'd', 1.0},  // a selected tile drags all three
        {id('d'), 'a', 1.0},  {id('d'), 'd', 0.65},                       // an unselected one drags alone
        {id('e'), 'e', 0.65},                                             // left out and dragged
        {std::nullopt, 'e', 0.32},
    };
    for (const Row& row : rows) {
        // The dragged item decides the group: if it is selected, the whole selection dims,
        // otherwise just the item itself.
        const TileGridState state{selected, row.dragged, false};
        EXPECT_DOUBLE_EQ(compose(project, row.letter, 0, factoryMode, state).opacity, row.opacity) << row.letter;
    }
}

TEST(TileComposer, roomDotsZoneAndShelfBadgesShowInTheInventoryAndRooms)
{
    Project project = LaneFixtures::listing("sv");
    project.seedCutsForNewListing();  // the films hold the video; Ririv everything
    project.shelvedIDs = {id('a')};
    ProjectPhoto& still = project.photos[0];
    // The source matters here: a tag from vision counts as a suggestion until it is confirmed.
    still.tag = MediaTag{QStringLiteral("K"), {}, 1, {}, {}, {}, MediaTag::Source::vision, 0.7};
    still.aiProvenance = QStringLiteral("kling");
    still.isStudioProxy = true;

    // The extras are, in order, the move glyph, the cover hero and the info detail.
    TileModel a = compose(project, 'a', 0, inventoryMode, {}, {std::nullopt, 0, std::nullopt});
    // The seeded films leave the still out, so C and R are empty, while P is filled.
    EXPECT_EQ(dots(a), QStringLiteral("crP"));
    EXPECT_EQ(dots(compose(project, 'b', 1, inventoryMode)), QStringLiteral("CR"));  // a video has no P
    ASSERT_TRUE(a.zone);
    // The question mark shows that the zone is only suggested. It goes once the source is manual.
    EXPECT_EQ(a.zone->text(), QStringLiteral("K_01?"));
    EXPECT_TRUE(a.shelved);
    EXPECT_EQ(a.coverHero, 0);
    ASSERT_TRUE(a.cornerChip);
    EXPECT_EQ(a.cornerChip->text, QStringLiteral("AI MADE"));  // over PROXY
    EXPECT_EQ(a.membership, TileMembership::none);

    project.photos[0].tag->source = MediaTag::Source::manual;  // confirmed by hand
    a = compose(project, 'a', 0, inventoryMode);
    EXPECT_EQ(a.zone->text(), QStringLiteral("K_01"));
    EXPECT_FALSE(a.zone->suggested);

    project.addToCut(id('b'), RenderFormat::ririv9x16);
    project.setIncluded(id('b'), RenderFormat::horizontal16x9, false);
    // Leaving the 16:9 film empties C. Joining the Ririv cut adds no P, because a video has no
    // such dot.
    EXPECT_EQ(dots(compose(project, 'b', 1, inventoryMode)), QStringLiteral("cR"));

    // A curated lane shows none of them, nor the chip or the cover hero.
    project.photos[0].verticalOverlayText = QStringLiteral("Kitchen");
    // The cover hero is passed in on purpose, to show that the mode drops it. The move glyph from
    // the same extras is kept.
    const TileModel curated = compose(project, 'a', 0, ririvMode, {}, {QStringLiteral("link"), 0, std::nullopt});
    EXPECT_TRUE(curated.roomDots.isEmpty());
    EXPECT_FALSE(curated.zone);
    EXPECT_FALSE(curated.shelved);
    EXPECT_FALSE(curated.cornerChip);
    EXPECT_FALSE(curated.coverHero);
    EXPECT_EQ(curated.overlayBadge, QStringLiteral("Kitchen"));
    EXPECT_TRUE(curated.captionDraggable);
    EXPECT_EQ(curated.moveGlyph, QStringLiteral("link"));

    // The Clip Factory shows the shelf but not the zone.
    const TileModel factoryTile = compose(project, 'a', 0, factoryMode);
    EXPECT_TRUE(factoryTile.shelved);
    EXPECT_FALSE(factoryTile.zone);
    EXPECT_TRUE(factoryTile.roomDots.isEmpty());
}

TEST(TileComposer, cornerChipsByModeFirstMatchWins)
{
    // One photo serves all rows. Each row overwrites all three fields, so nothing carries over
    // from the row before.
    ProjectPhoto photo = ProjectPhoto::make(QStringLiteral("/m/a.jpg"));
    struct Row {
        TileMode mode;
        bool ai;
        bool proxy;
        std::optional<MotionEngine> engine;
        const char* text;  // empty: no chip
        const char* a11y;
    };
    // In the Inventory and the rooms the AI chip wins over the proxy chip and the engine is
    // ignored. In the Clip Factory it is the other way round: the engine alone decides, so an
    // AI-made item without an override has no chip. A curated lane has none at all.
    const Row rows[] = {
        {inventoryMode, true, true, std::nullopt, "AI MADE", "AI-generated clip"},
        {cinemaRoomMode, false, true, MotionEngine::aiCinematic, "PROXY", "Studio proxy"},
        {inventoryMode, false, false, MotionEngine::aiCinematic, "", ""},
        {factoryMode, true, true, MotionEngine::aiCinematic, "AI", "AI Cinematic override"},
        {factoryMode, false, false, MotionEngine::studioMotion, "SM", "Zivado Veziva override"},
        {factoryMode, true, false, std::nullopt, "", ""},
        {ririvMode, true, true, MotionEngine::aiCinematic, "", ""},
    };
    for (const Row& row : rows) {
        photo.aiProvenance = row.ai ? std::optional(QStringLiteral("kling")) : std::nullopt;
        photo.isStudioProxy = row.proxy;
        photo.clipEngine = row.engine;
        const std::optional<TileChip> chip = TileComposer::cornerChip(photo, row.mode);
        EXPECT_EQ(chip ? chip->text : QString(), QString::fromUtf8(row.text));
        EXPECT_EQ(chip ? chip->accessibleText : QString(), QString::fromUtf8(row.a11y));
    }
}

TEST(TileComposer, aRoomMarksItsFilmsItemsAndOffersToAddTheRest)
{
    Project project = LaneFixtures::listing("vv");
    // Puts a alone in the film of the room's format, which leaves b to be offered.
    project.setFilm(LaneFixtures::ids("a"), RenderFormat::horizontal16x9);
    EXPECT_EQ(compose(project, 'a', 0, cinemaRoomMode).membership, TileMembership::inFilmMark);
    EXPECT_EQ(compose(project, 'b', 1, cinemaRoomMode).membership, TileMembership::addButton);
    EXPECT_DOUBLE_EQ(compose(project, 'b', 1, cinemaRoomMode).opacity, 1.0);  // a room dims nothing
    project.addToCut(id('b'), RenderFormat::horizontal16x9);
    EXPECT_EQ(compose(project, 'b', 1, cinemaRoomMode).membership, TileMembership::inFilmMark);
    // The same item in the same project gets a different control, because the mode has changed.
    EXPECT_EQ(compose(project, 'b', 1, factoryMode).membership, TileMembership::everywhereToggle);
}

TEST(TileComposer, infoDetailAndSelectionComeFromTheGridState)
{
    const Project project = LaneFixtures::listing("s");
    const TileExtras extras{std::nullopt, std::nullopt, QStringLiteral("3.3s trim")};
    TileModel tile = compose(project, 'a', 0, inventoryMode, {{id('a')}, std::nullopt, false}, extras);
    EXPECT_TRUE(tile.selected);
    // The detail was passed in, but it is held back while the grid does not show its info.
    EXPECT_FALSE(tile.showsInfo);
    EXPECT_FALSE(tile.infoDetail);
    tile = compose(project, 'a', 0, inventoryMode, {{}, std::nullopt, true}, extras);
    EXPECT_FALSE(tile.selected);
    EXPECT_EQ(tile.infoDetail, QStringLiteral("3.3s trim"));
}

TEST(TileComposer, aTileSaysItsFileIsMissingOnceItIsRenamedOrDeletedAndNotForWhatIsNoLocalFile)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.jpg"));
    const QString renamed = dir.filePath(QStringLiteral("renamed.jpg"));
    const QString deleted = dir.filePath(QStringLiteral("deleted.MOV"));
    for (const QString& path : {kept, renamed, deleted}) {
        // Opening for writing creates the file. It is closed at the end of each round, before the
        // renaming and deleting below.
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    Project project = Project::make(QStringLiteral("Dock"), QStringLiteral("1 Dock Rd"));
    for (const QString& path : {kept, renamed, deleted, QStringLiteral("http://example.invalid/a.jpg")})
        project.photos.append(ProjectPhoto::make(path, path.endsWith(u"MOV") ? MediaKind::video : MediaKind::still));
    // Composes all items afresh and collects their marks in list order. The mark comes from the
    // state of the disk at that moment, so a rename shows up in the next model without any notice
    // to the project.
    auto missing = [&] {
        QList<bool> marks;
        for (int i = 0; i < project.photos.size(); ++i)
            marks.append(TileComposer::compose(project, project.photos[i], i, inventoryMode, {}, nullptr, {}).fileMissing);
        return marks;
    };
    // The web address is not marked, neither here nor below: being absent from the disk means
    // nothing for a path that is no local file.
    EXPECT_EQ(missing(), (QList<bool>{false, false, false, false}));
    ASSERT_TRUE(QFile::rename(renamed, dir.filePath(QStringLiteral("elsewhere.jpg"))));
    ASSERT_TRUE(QFile::remove(deleted));
    EXPECT_EQ(missing(), (QList<bool>{false, true, true, false}));
}

// The result says whether the click changed the project. In a lane or the Clip Factory a second
// click undoes the first, whereas a room can only add.
TEST(TileComposer, theMembershipControlFlipsTheLaneOrEverywhereOrAddsToTheRoom)
{
    Project project = LaneFixtures::listing("sv");
    project.seedCutsForNewListing();
    EXPECT_TRUE(TileComposer::applyMembershipClick(project, id('a'), ririvMode));
    EXPECT_FALSE(project.isIncluded(id('a'), RenderFormat::ririv9x16));
    EXPECT_TRUE(TileComposer::applyMembershipClick(project, id('a'), ririvMode));
    EXPECT_TRUE(project.isIncluded(id('a'), RenderFormat::ririv9x16));

    EXPECT_TRUE(TileComposer::applyMembershipClick(project, id('b'), factoryMode));
    // One click in the Clip Factory takes the item out of all lanes, not just the one format its
    // mode carries.
    EXPECT_TRUE(project.isExcludedEverywhere(id('b')));
    EXPECT_TRUE(TileComposer::applyMembershipClick(project, id('b'), factoryMode));
    EXPECT_FALSE(project.isExcludedEverywhere(id('b')));

    // Takes b out of the film first, so the room has something to add.
    project.setIncluded(id('b'), RenderFormat::horizontal16x9, false);
    EXPECT_TRUE(TileComposer::applyMembershipClick(project, id('b'), cinemaRoomMode));
    EXPECT_TRUE(project.isIncluded(id('b'), RenderFormat::horizontal16x9));
    EXPECT_FALSE(TileComposer::applyMembershipClick(project, id('b'), cinemaRoomMode));  // the mark does nothing
    // The Inventory has no membership control, so a click there has nothing to change.
    EXPECT_FALSE(TileComposer::applyMembershipClick(project, id('a'), inventoryMode));
}
