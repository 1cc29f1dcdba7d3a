/*
 * Computes the display order of the items and splits tiles into titled sections, returning new
 * lists and leaving the input untouched. Sorting goes through stableBy, which orders positions by
 * a key and then copies the items out. The zone sort and the zone sections both rank by
 * ReferenceCard::zoneRank, so their zone order agrees. No state is kept between calls. Tiles hold
 * plain pointers to their items, so the items must outlive the sections built from them.
 */
#include "Features/MediaGrid/InventorySort.h"

#include "Models/Listing/Project.h"
#include "Models/Listing/ReferenceCard.h"
#include "Support/ImageLoader.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <numeric>

namespace InventoryOrder {

namespace {

// The group key for items without a tag. zoneGroups turns it back into nullopt before ranking, so
// untagged items rank the same there as they do through zoneOf in the zone sort.
const QString untaggedKey = QStringLiteral("\u00B7");

std::optional<QString> zoneOf(const ProjectPhoto& item)
{
    return item.tag ? std::optional<QString>(item.tag->zone) : std::nullopt;
}

QString zoneTitle(const QString& key)
{
    if (key == untaggedKey)
        return QStringLiteral("Untagged");
    QString meaning;
    // The isEmpty test keeps the first meaning found, so zones() wins over variantZones() for a
    // code in both. A code in neither table leaves the meaning empty.
    for (const QList<ReferenceCard::CodeEntry>* table : {&ReferenceCard::zones(), &ReferenceCard::variantZones()})
        for (const ReferenceCard::CodeEntry& entry : *table)
            if (entry.code == key && meaning.isEmpty())
                meaning = entry.meaning;
    return key + QStringLiteral(" \u00B7 ") + meaning;
}

// A stable sort of positions by a key; ties keep the incoming order.
template <class Less>
QList<ProjectPhoto> stableBy(const QList<ProjectPhoto>& items, Less less)
{
    // Sorts positions, not items, so `less` receives two indexes into the incoming list and can
    // look up side data such as names. Keys 5, 3, 5 turn the order 0, 1, 2 into 1, 0, 2: the two
    // fives stay as they came.
    QList<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    QList<ProjectPhoto> result;
    result.reserve(items.size());
    for (int at : order)
        result.append(items[at]);
    return result;
}

}  // namespace

std::optional<InventorySort> sortNamed(const QString& raw) { return enumFromStored<InventorySort>(raw); }

std::optional<RoomGlyphContext> roomGlyphContext(const Project& project, const GridInputs& inputs)
{
    if (!inputs.sortsLikeInventory())
        return std::nullopt;
    return TileRoomSets::of(project);
}

int roomCount(const ProjectPhoto& item, const RoomGlyphContext& context)
{
    // The sets list what each film leaves out, so absence from a set counts as use. A still that
    // appears only in the vertical set gives 1 + 0 + 1 = 2; a video in the same position gives 1,
    // because the third set is not consulted for it.
    int count = 0;
    count += context.horizontal.contains(item.id) ? 0 : 1;
    count += context.vertical.contains(item.id) ? 0 : 1;
    if (item.kind == MediaKind::still)
        count += context.ririv.contains(item.id) ? 0 : 1;
    return count;
}

QList<ProjectPhoto> sorted(const QList<ProjectPhoto>& items, std::optional<InventorySort> sort, const FileMetaMap& meta,
                           const std::optional<RoomGlyphContext>& rooms)
{
    // No sort is treated as the master order, which hands the items back as they came.
    switch (sort.value_or(InventorySort::master)) {
    case InventorySort::master: return items;
    case InventorySort::name: {
        // The file names are extracted once, because the comparison runs many times per item. They
        // are indexed by incoming position, which is what stableBy passes in.
        QStringList names;
        names.reserve(items.size());
        for (const ProjectPhoto& item : items)
            names.append(QFileInfo(item.path).fileName());
        return stableBy(items, [&](int a, int b) { return ImageLoader::naturalCompare(names[a], names[b]) < 0; });
    }
    case InventorySort::date: {
        // No entry, or no date: the distant past, so such items come first.
        auto dateOf = [&](int at) {
            const auto found = meta.constFind(items[at].id);
            return found == meta.cend() || !found->date.isValid() ? std::numeric_limits<qint64>::min()
                                                                   : found->date.toMSecsSinceEpoch();
        };
        return stableBy(items, [&](int a, int b) { return dateOf(a) < dateOf(b); });
    }
    case InventorySort::size: {
        // A missing entry yields a default FileMeta with size 0. The comparison below is reversed
        // to put the largest first, so such items end up last, tied with empty files.
        auto sizeOf = [&](int at) { return meta.value(items[at].id).size; };
        return stableBy(items, [&](int a, int b) { return sizeOf(a) > sizeOf(b); });
    }
    case InventorySort::rooms:
        if (!rooms)
            return items;
        // Fewest films first: an item that no film uses counts 0 and leads the list.
        return stableBy(items, [&](int a, int b) { return roomCount(items[a], *rooms) < roomCount(items[b], *rooms); });
    case InventorySort::zone: {
        auto key = [&](int at) {
            const ProjectPhoto& item = items[at];
            // Within a zone the tag's index decides. A tag without an index gets the largest
            // value, so indexes 2, none, 1 come out as 1, 2, none.
            const qint64 index = item.tag && item.tag->index ? *item.tag->index : std::numeric_limits<qint64>::max();
            return std::pair(ReferenceCard::zoneRank(zoneOf(item)), index);
        };
        return stableBy(items, [&](int a, int b) { return key(a) < key(b); });
    }
    }
    // Each case above returns, so this is reached only by a value outside the enum.
    return items;
}

bool displayIsVirtual(const GridInputs& inputs, std::optional<InventorySort> sort, bool sections)
{
    if (!inputs.sortsLikeInventory())
        return false;
    // Sections alone make the display virtual, even in master order, since grouping moves tiles
    // away from their listed places. An explicit master sort counts the same as no sort.
    return sections || (sort && *sort != InventorySort::master);
}

QList<GridSection> zoneGroups(const QList<GridTile>& tiles)
{
    QList<GridSection> groups;
    // Maps a zone key to its group's index in `groups`. An index stays valid when the list grows
    // and moves its elements, where a pointer might not.
    QHash<QString, qsizetype> at;
    for (const GridTile& tile : tiles) {
        const QString key = tile.item->tag ? tile.item->tag->zone : untaggedKey;
        auto found = at.constFind(key);
        if (found == at.cend()) {
            // The size is read before the append, so it is the index the new group is about to
            // take. Tiles of zones B, A, B give group 0 for B with two tiles and group 1 for A
            // with one; the sort below then puts them in rank order. After that sort the indexes
            // in `at` no longer hold.
            found = at.insert(key, groups.size());
            groups.append(GridSection{key, zoneTitle(key), {}});
        }
        groups[*found].tiles.append(tile);
    }
    auto rank = [](const QString& key) {
        return ReferenceCard::zoneRank(key == untaggedKey ? std::nullopt : std::optional<QString>(key));
    };
    // Two unknown zones keep the order they were met in.
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const GridSection& a, const GridSection& b) { return rank(a.key) < rank(b.key); });
    return groups;
}

QList<GridSection> sections(const QList<GridTile>& tiles, const GridInputs& inputs, std::optional<InventorySort> sort,
                            bool sectionsOn)
{
    if (!inputs.sortsLikeInventory() || !sectionsOn)
        return {GridSection{QString(), QString(), tiles}};
    if (sort == InventorySort::zone)
        return zoneGroups(tiles);
    GridSection video{QStringLiteral("video"), QStringLiteral("Video"), {}};
    GridSection stills{QStringLiteral("stills"), QStringLiteral("Stills"), {}};
    // Any kind other than video falls into the stills.
    for (const GridTile& tile : tiles)
        (tile.item->kind == MediaKind::video ? video : stills).tiles.append(tile);
    QList<GridSection> result;
    for (GridSection* section : {&video, &stills})
        if (!section->tiles.isEmpty())
            result.append(*section);
    return result;
}

}  // namespace InventoryOrder
