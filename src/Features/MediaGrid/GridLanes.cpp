/*
 * Works out what a grid lists and which of it is visible, from values passed in and with no state
 * of its own. lanePhotos gives the ordered lane for the grid's mode, and visiblePositions then
 * picks from that lane by shelf and filters. filterFacts tells what can be filtered by, and pruned
 * uses those facts to drop filters that no longer apply.
 */
#include "Features/MediaGrid/GridLanes.h"

#include "Models/Listing/PairMath.h"
#include "Models/Listing/Project.h"

namespace GridLanes {

namespace {

// Excluded items are not dropped: they follow the included ones so they can be brought back.
QList<ProjectPhoto> includedFirst(const QList<ProjectPhoto>& items, const std::function<bool(const QUuid&)>& excluded)
{
    // Both groups keep the order they came in: A, B, C with B excluded becomes A, C, B.
    QList<ProjectPhoto> in;
    QList<ProjectPhoto> out;
    for (const ProjectPhoto& item : items)
        (excluded(item.id) ? out : in).append(item);
    return in + out;
}

QList<ProjectPhoto> ofKind(const QList<ProjectPhoto>& items, MediaKind kind)
{
    QList<ProjectPhoto> kept;
    for (const ProjectPhoto& item : items)
        if (item.kind == kind)
            kept.append(item);
    return kept;
}

// The keys of the resolved pairs become the leads, and the consumed ids the partners. The braces
// fill MoveBadgeContext by position, so the order of its fields matters here.
MoveBadgeContext contextOf(const PairMath::Resolution& resolution)
{
    MoveBadgeContext context{true, resolution.consumed, {}};
    for (auto it = resolution.pairs.cbegin(); it != resolution.pairs.cend(); ++it)
        context.leadIDs.insert(it.key());
    return context;
}

}  // namespace

bool isCreated(const ProjectPhoto& item) { return item.aiProvenance.has_value() || item.isStudioProxy.value_or(false); }

QList<ProjectPhoto> lanePhotos(const Project& project, const GridInputs& inputs,
                               const std::function<QList<ProjectPhoto>(const QList<ProjectPhoto>&)>& inventoryOrder)
{
    switch (inputs.mode()) {
    case GridMode::curation: {
        // Curation mode is taken to mean that a curating format is set; there is no fallback if it
        // is not.
        const RenderFormat format = *inputs.curatingFormat;
        QList<ProjectPhoto> items = project.orderedMedia(format);
        // These two lanes list stills only, so videos are dropped before the excluded items are
        // moved to the end.
        if (format == RenderFormat::ririv9x16 || format == RenderFormat::ping9x16)
            items = ofKind(items, MediaKind::still);
        const QSet<QUuid> excluded = project.excludedIDSet(format);
        if (excluded.isEmpty())
            return items;
        return includedFirst(items, [&](const QUuid& id) { return excluded.contains(id); });
    }
    case GridMode::clipFactory: {
        const QList<ProjectPhoto> stills = ofKind(project.orderedMedia(RenderFormat::horizontal16x9), MediaKind::still);
        const QSet<QUuid> h = project.excludedIDSet(RenderFormat::horizontal16x9);
        const QSet<QUuid> v = project.excludedIDSet(RenderFormat::vertical9x16);
        const QSet<QUuid> r = project.excludedIDSet(RenderFormat::ririv9x16);
        // A still moves to the end only when all three lanes exclude it. One excluded from 16:9
        // and 9:16 but not from the third stays among the included, in its 16:9 order.
        return includedFirst(stills, [&](const QUuid& id) { return h.contains(id) && v.contains(id) && r.contains(id); });
    }
    case GridMode::footageRoom: return inventoryOrder(ofKind(project.photos, MediaKind::video));
    case GridMode::inventory: return inventoryOrder(project.photos);
    }
    return {};
}

QList<int> visiblePositions(const QList<ProjectPhoto>& lane, const Project& project, const GridInputs& inputs,
                            const GridFilters& filters, const MediaTypeMap& types)
{
    const std::optional<RenderFormat> curated = inputs.curatingFormat;
    // The same three formats as in Shelf::stripShown, and the two must agree: a still hidden here
    // in a lane without the strip would have no tile anywhere in that grid. The mode is tested
    // first because the format may be unset in other modes.
    const bool shelfHides = inputs.mode() == GridMode::curation
                            && (*curated == RenderFormat::horizontal16x9 || *curated == RenderFormat::vertical9x16
                                || *curated == RenderFormat::portrait4x5);
    const QSet<QUuid> shelved = shelfHides ? QSet<QUuid>(project.shelvedIDs.begin(), project.shelvedIDs.end()) : QSet<QUuid>();
    // Holds indexes into the lane, not into the visible items: for A, B, C with B shelved the
    // result is 0, 2. They are valid only for the lane that was passed in.
    QList<int> visible;
    for (int at = 0; at < lane.size(); ++at) {
        const ProjectPhoto& item = lane[at];
        if (shelved.contains(item.id))
            continue;
        // An item without a label equals no set label, so any label filter hides it.
        if (filters.label && item.colorLabel != filters.label)
            continue;
        // The first test asks whether the filter is set, not whether it is true, so a value of
        // false still filters and keeps only imported items.
        if (filters.created && isCreated(item) != *filters.created)
            continue;
        const auto type = types.constFind(item.id);
        if (type != types.cend() && filters.hiddenTypes.contains(*type))
            continue;
        visible.append(at);
    }
    return visible;
}

FilterFacts filterFacts(const Project& project, const GridInputs& inputs, const MediaTypeMap& types)
{
    FilterFacts facts;
    const bool videosOnly = inputs.mode() == GridMode::footageRoom;
    QSet<MediaType> seenTypes;
    QSet<ColorLabel> seenLabels;
    for (const ProjectPhoto& item : project.photos) {
        if (!videosOnly || item.kind == MediaKind::video) {
            const auto type = types.constFind(item.id);
            if (type != types.cend())
                seenTypes.insert(*type);
        }
        if (item.colorLabel)
            seenLabels.insert(*item.colorLabel);
        facts.hasCreatedMedia = facts.hasCreatedMedia || isCreated(item);
    }
    // Walking the enum's entries rather than the sets gives a fixed order with no duplicates, so
    // chips keep their places whatever the order of the photos.
    for (const auto& entry : enumEntries<MediaType>())
        if (seenTypes.contains(entry.value))
            facts.presentTypes.append(entry.value);
    for (const auto& entry : enumEntries<ColorLabel>())
        if (seenLabels.contains(entry.value))
            facts.presentLabels.append(entry.value);
    return facts;
}

int typeCount(const Project& project, const MediaTypeMap& types, MediaType type)
{
    int count = 0;
    for (const ProjectPhoto& item : project.photos) {
        const auto found = types.constFind(item.id);
        count += found != types.cend() && *found == type ? 1 : 0;
    }
    return count;
}

// Works on a copy, so the caller can compare it with the filters it had. A label filter goes when
// the last item with that label is gone. Without pruneTypes the hidden types are kept, even those
// that the facts do not list.
GridFilters pruned(const GridFilters& filters, const FilterFacts& facts, bool pruneTypes)
{
    GridFilters kept = filters;
    if (kept.label && !facts.presentLabels.contains(*kept.label))
        kept.label.reset();
    if (kept.created && !facts.hasCreatedMedia)
        kept.created.reset();
    if (pruneTypes)
        kept.hiddenTypes.removeIf([&](MediaType type) { return !facts.presentTypes.contains(type); });
    return kept;
}

// There are three kinds of answer: no value for the inventory and the footage room, a default
// context with isWalkthrough false when the walkthrough is off, and otherwise the resolved pairs.
// Curation asks about the editing format, while the clip factory uses the project-wide
// walkthroughMode and its own set of stills.
std::optional<MoveBadgeContext> moveBadgeContext(const Project& project, const GridInputs& inputs)
{
    switch (inputs.mode()) {
    case GridMode::curation:
        if (!project.walkthrough(inputs.editingFormat))
            return MoveBadgeContext{};
        return contextOf(PairMath::resolve(project.pairWalkStills(inputs.editingFormat)));
    case GridMode::clipFactory:
        if (!project.walkthroughMode)
            return MoveBadgeContext{};
        return contextOf(PairMath::resolve(project.factoryPairStills()));
    case GridMode::inventory:
    case GridMode::footageRoom: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace GridLanes
