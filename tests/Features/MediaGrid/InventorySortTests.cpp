/*
 * Exercises how the grid's items are ordered and cut into titled sections, and when that display
 * counts as virtual. Each test builds a small listing whose items are called a, b, c and so on by
 * position, then changes only the fields its sort looks at. Orders come back as a string of those
 * letters and sections as "title:count", so one comparison covers both the content and the
 * sequence. The grid inputs decide whether sorting and sections apply at all: the inventory and a
 * room honour them, lane curation does not.
 */
#include "Features/MediaGrid/InventorySort.h"
#include "Models/Listing/Project.h"
#include "support/LaneFixtures.h"

#include <gtest/gtest.h>

using namespace LaneFixtures;

// Named, so these helpers never meet a neighbour's in a batch of test files.
namespace InventorySortCases {

namespace {

const GridInputs inventory{};
// The lane curation case: the tests expect it to refuse a room context, sections and a virtual
// display.
const GridInputs ririv{RenderFormat::ririv9x16, RenderFormat::ririv9x16, false, std::nullopt};
const GridInputs room{RenderFormat::horizontal16x9, std::nullopt, false, RenderFormat::horizontal16x9};

MediaTag zoneTag(const QString& zone, std::optional<qint64> index = std::nullopt)
{
    MediaTag tag;
    tag.zone = zone;
    tag.index = index;
    return tag;
}

// The room context is worked out for every sort, though only the rooms order is tested with it.
// Without metadata the map is empty, which is the state before any file facts have arrived.
std::string sorted(const Project& project, InventorySort sort, const FileMetaMap& meta = {})
{
    return letters(InventoryOrder::sorted(project.photos, sort, meta,
                                          InventoryOrder::roomGlyphContext(project, inventory)));
}

// The tiles point into the project's own photos, so the project must outlive them and its list
// must not change while they are in use.
QList<GridTile> tilesOf(const Project& project)
{
    QList<GridTile> tiles;
    for (int at = 0; at < project.photos.size(); ++at)
        tiles.append(GridTile{at, &project.photos[at]});
    return tiles;
}

// An untitled section shows as a bare colon and its count, such as ":3".
QStringList titles(const QList<GridSection>& sections)
{
    QStringList made;
    for (const GridSection& section : sections)
        made.append(QStringLiteral("%1:%2").arg(section.title).arg(section.tiles.size()));
    return made;
}

}  // namespace

TEST(InventorySort, FileNamesSortNaturallyAndTiesKeepMasterOrder)
{
    Project project = listing("ssss");
    project.photos[0].path = QStringLiteral("/b/IMG_10.jpg");
    project.photos[1].path = QStringLiteral("/a/IMG_2.jpg");
    project.photos[2].path = QStringLiteral("/z/IMG_2.jpg");
    project.photos[3].path = QStringLiteral("/c/Hall.jpg");
    // Hall comes first, then 2 before 10 because digits compare as numbers. Both IMG_2 files tie
    // since the folder is not compared, so b stays ahead of c; whole paths would have given
    // "badc".
    EXPECT_EQ(sorted(project, InventorySort::name), "dbca");
}

TEST(InventorySort, DatesAndSizesWithAndWithoutMetadata)
{
    const Project project = listing("sss");
    EXPECT_EQ(sorted(project, InventorySort::date), "abc") << "before the metadata arrives the master order stands";
    EXPECT_EQ(sorted(project, InventorySort::size), "abc");

    const QDateTime day = QDateTime::fromString(QStringLiteral("2026-05-01T10:00:00Z"), Qt::ISODate);
    // b is left out on purpose. By date the order is b (nothing), c (the day), a (two days later);
    // by size it is c with 500, a with 10, then b.
    const FileMetaMap meta = {{id('a'), {day.addDays(2), 10}}, {id('c'), {day, 500}}};
    EXPECT_EQ(sorted(project, InventorySort::date, meta), "bca") << "no entry is the distant past";
    EXPECT_EQ(sorted(project, InventorySort::size, meta), "cab") << "largest first, no entry last";
}

TEST(InventorySort, RoomsCountTheFilmsUsingEachItem)
{
    Project project = listing("vss");
    // The video is in both films; still b in all three; still c in none.
    project.ririvExcluded = ids("c");
    project.horizontalExcluded = ids("c");
    project.verticalExcluded = ids("c");
    const RoomGlyphContext rooms = *InventoryOrder::roomGlyphContext(project, inventory);
    EXPECT_EQ(InventoryOrder::roomCount(project.photos[0], rooms), 2) << "a video never counts the Ririv film";
    EXPECT_EQ(InventoryOrder::roomCount(project.photos[1], rooms), 3);
    EXPECT_EQ(sorted(project, InventorySort::rooms), "cab");
    EXPECT_FALSE(InventoryOrder::roomGlyphContext(project, ririv)) << "no room context in lane curation";
}

TEST(InventorySort, ZonesSortByRankThenIndex)
{
    Project project = listing("ssssss");
    project.photos[0].tag = zoneTag(QStringLiteral("K"), 2);
    project.photos[1].tag = zoneTag(QStringLiteral("K"));
    project.photos[2].tag = zoneTag(QStringLiteral("K"), 1);
    project.photos[3].tag = zoneTag(QStringLiteral("Q"));
    // e is untagged
    project.photos[5].tag = zoneTag(QStringLiteral("E"));
    // E ranks before K, so f leads. Within K the indexes run 1, 2 and then none, giving c, a, b. Q
    // follows, and the untagged e closes the order.
    EXPECT_EQ(sorted(project, InventorySort::zone), "fcabde");
}

TEST(InventorySort, ZoneSectionsAreTitledAndOrdered)
{
    Project project = listing("ssss");
    project.photos[0].tag = zoneTag(QStringLiteral("T"));
    project.photos[1].tag = zoneTag(QStringLiteral("K"));
    project.photos[2].tag = zoneTag(QStringLiteral("Q"));
    // Q comes after T here, so the rank is not alphabetical. Q also has no name to show, which
    // leaves its title ending after the dot.
    EXPECT_EQ(titles(InventoryOrder::sections(tilesOf(project), inventory, InventorySort::zone, true)),
              (QStringList{QStringLiteral("K \u00B7 Kitchen:1"), QStringLiteral("T \u00B7 Twilight \u00B7 luxury:1"),
                           QStringLiteral("Q \u00B7 :1"), QStringLiteral("Untagged:1")}));

    // With no tags at all the zone sort still makes a section, a single one holding everything.
    const Project untagged = listing("sss");
    EXPECT_EQ(titles(InventoryOrder::sections(tilesOf(untagged), inventory, InventorySort::zone, true)),
              QStringList{QStringLiteral("Untagged:3")});
}

TEST(InventorySort, WhichSectionsShow)
{
    const Project mixed = listing("svs");
    // Sorts other than zone divide by kind, as the date sort shows here. Video leads even though
    // the first item is a still, and a kind without items gets no empty section, as the next case
    // proves.
    EXPECT_EQ(titles(InventoryOrder::sections(tilesOf(mixed), inventory, InventorySort::date, true)),
              (QStringList{QStringLiteral("Video:1"), QStringLiteral("Stills:2")}));
    const Project videos = listing("vv");
    EXPECT_EQ(titles(InventoryOrder::sections(tilesOf(videos), room, InventorySort::date, true)),
              QStringList{QStringLiteral("Video:2")});
    EXPECT_EQ(titles(InventoryOrder::sections(tilesOf(mixed), inventory, InventorySort::zone, false)),
              QStringList{QStringLiteral(":3")}) << "sections off: one untitled run";
    EXPECT_EQ(titles(InventoryOrder::sections(tilesOf(mixed), ririv, InventorySort::zone, true)),
              QStringList{QStringLiteral(":3")}) << "lane curation never sections";
}

TEST(InventorySort, TheDisplayIsVirtualWhenSortedOrSectioned)
{
    struct Case {
        GridInputs inputs;
        QString sortRaw;
        bool sections;
        bool expected;
    };
    // "Date" with a capital names no sort and so counts as the master order. The last row has both
    // a sort and sections switched on, yet lane curation keeps the display real.
    const QList<Case> cases = {
        {inventory, QStringLiteral("master"), false, false}, {inventory, QStringLiteral("date"), false, true},
        {inventory, QStringLiteral("master"), true, true},   {room, QStringLiteral("zone"), false, true},
        {inventory, QStringLiteral("Date"), false, false},   {ririv, QStringLiteral("date"), true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InventoryOrder::displayIsVirtual(c.inputs, InventoryOrder::sortNamed(c.sortRaw), c.sections), c.expected)
            << c.sortRaw.toStdString() << " sections " << c.sections;
}

}  // namespace InventorySortCases
