/*
 * Works out which media each lane of a listing shows, in what order and in what style, without
 * changing the listing. A lane with a cut list takes both membership and order from it; a lane
 * without one uses its own order, or the order of photos, less its exclusions. The helpers at the
 * top pick the lane's lists, and the methods build on them. An output's own selection or style
 * goes ahead of the lane's.
 */
#include "Models/Project.h"

#include <QHash>

#include <algorithm>

namespace {

// Each lane's lists and style, resolved once here. Ping keeps its own order and exclusions but
// has no cut list: it reads and writes the Ririv lane's.
template <class P>
auto& cutOf(P& p, RenderFormat format)
{
    // The template serves const and mutable listings alike, the returned reference being const or
    // not to match. With each lane named and no default case, a compiler can warn when a lane is
    // added.
    switch (laneOf(format)) {
    case RenderFormatLane::horizontal: return p.horizontalCut;
    case RenderFormatLane::vertical: return p.verticalCut;
    case RenderFormatLane::ririv:
    case RenderFormatLane::ping: break;
    }
    return p.ririvCut;
}

// Unlike the cut list, the order is separate for Ping and Ririv.
template <class P>
auto& orderOf(P& p, RenderFormat format)
{
    switch (laneOf(format)) {
    case RenderFormatLane::horizontal: return p.horizontalMedia;
    case RenderFormatLane::vertical: return p.verticalMedia;
    case RenderFormatLane::ririv: return p.ririvMedia;
    case RenderFormatLane::ping: break;
    }
    return p.pingMedia;
}

template <class P>
auto& excludedOf(P& p, RenderFormat format)
{
    switch (laneOf(format)) {
    case RenderFormatLane::horizontal: return p.horizontalExcluded;
    case RenderFormatLane::vertical: return p.verticalExcluded;
    case RenderFormatLane::ririv: return p.ririvExcluded;
    case RenderFormatLane::ping: break;
    }
    return p.pingExcluded;
}

template <class P>
auto& styleOf(P& p, RenderFormat format)
{
    switch (laneOf(format)) {
    case RenderFormatLane::horizontal: return p.horizontalStyle;
    case RenderFormatLane::vertical: return p.verticalStyle;
    case RenderFormatLane::ririv: return p.ririvStyle;
    case RenderFormatLane::ping: break;
    }
    return p.pingStyle;
}

// Position in `photos` of each id; a damaged listing's repeated id stands for its first item.
QHash<QUuid, qsizetype> indexByID(const QList<ProjectPhoto>& photos)
{
    QHash<QUuid, qsizetype> index;
    index.reserve(photos.size());
    for (qsizetype i = 0; i < photos.size(); ++i) {
        // insert() would replace the earlier position, so the check is what lets the first item
        // win.
        if (!index.contains(photos[i].id))
            index.insert(photos[i].id, i);
    }
    return index;
}

QSet<QUuid> toSet(const QList<QUuid>& ids)
{
    return QSet<QUuid>(ids.begin(), ids.end());
}

}  // namespace

QList<ProjectPhoto> Project::media(RenderFormat format) const
{
    const auto& cut = cutOf(*this, format);
    // An absent cut and an empty one differ: without a cut the film is everything not excluded,
    // while an empty cut, which a new listing starts with for these lanes, gives an empty film.
    if (!cut) {
        const QSet<QUuid> excluded = toSet(excludedOf(*this, format));
        QList<ProjectPhoto> film = orderedMedia(format);
        film.removeIf([&](const ProjectPhoto& item) { return excluded.contains(item.id); });
        return film;
    }
    const auto index = indexByID(photos);
    QSet<QUuid> seen;
    QList<ProjectPhoto> film;
    for (const QUuid& id : *cut) {
        // Ids that no longer name an item are skipped, and a repeated id is shown once.
        const auto found = index.constFind(id);
        if (found == index.cend() || seen.contains(id))
            continue;
        seen.insert(id);
        film.append(photos[*found]);
    }
    return film;
}

// Returns every item, also those outside the cut: the listed ones first, the rest in the order of
// photos. With photos A B C D and a list C X A C, the result is C A B D.
QList<ProjectPhoto> Project::orderedMedia(RenderFormat format) const
{
    const auto& cut = cutOf(*this, format);
    const auto& leading = cut ? cut : orderOf(*this, format);
    if (!leading)
        return photos;

    const auto index = indexByID(photos);
    QList<bool> emitted(photos.size(), false);
    QList<ProjectPhoto> ordered;
    ordered.reserve(photos.size());
    for (const QUuid& id : *leading) {
        const auto found = index.constFind(id);
        // Items are marked by position and not by id, so a second item carrying a repeated id is
        // still added by the loop below and not lost.
        if (found == index.cend() || emitted[*found])
            continue;
        emitted[*found] = true;
        ordered.append(photos[*found]);
    }
    for (qsizetype i = 0; i < photos.size(); ++i) {
        if (!emitted[i])
            ordered.append(photos[i]);
    }
    return ordered;
}

// The id is not looked up in photos: without a cut, an unknown id counts as included because
// nothing excludes it.
bool Project::isIncluded(const QUuid& id, RenderFormat format) const
{
    if (const auto& cut = cutOf(*this, format))
        return cut->contains(id);
    return !excludedOf(*this, format).contains(id);
}

// With a cut, the result is worked out as the items of photos missing from it; without one, it is
// the stored exclusions, which may name items no longer in photos.
QSet<QUuid> Project::excludedIDSet(RenderFormat format) const
{
    const auto& cut = cutOf(*this, format);
    if (!cut)
        return toSet(excludedOf(*this, format));
    const QSet<QUuid> members = toSet(*cut);
    QSet<QUuid> excluded;
    for (const ProjectPhoto& item : photos) {
        if (!members.contains(item.id))
            excluded.insert(item.id);
    }
    return excluded;
}

bool Project::isExcludedEverywhere(const QUuid& id) const
{
    return std::none_of(allLaneFormats.begin(), allLaneFormats.end(), [&](RenderFormat format) { return isIncluded(id, format); });
}

// Without a cut, a stored order counts as detached even if it equals that of photos. With a cut,
// the same members are put in the order of photos and compared: for photos A B C, the cut A C is
// not detached and C A is. A repeated or vanished id also makes the two differ.
bool Project::hasDetachedOrder(RenderFormat format) const
{
    const auto& cut = cutOf(*this, format);
    if (!cut)
        return orderOf(*this, format).has_value();
    const QSet<QUuid> members = toSet(*cut);
    QList<QUuid> masterRestricted;
    masterRestricted.reserve(cut->size());
    for (const ProjectPhoto& item : photos) {
        if (members.contains(item.id))
            masterRestricted.append(item.id);
    }
    return masterRestricted != *cut;
}

// Unlike media(), this keeps repeats in the selection. If none of the selected ids exists any
// more, the output falls back to the film of its lane instead of coming out empty.
QList<ProjectPhoto> Project::effectiveMedia(const Output& output) const
{
    if (output.mediaSelection && !output.mediaSelection->isEmpty()) {
        const auto index = indexByID(photos);
        QList<ProjectPhoto> selected;
        for (const QUuid& id : *output.mediaSelection) {
            const auto found = index.constFind(id);
            if (found != index.cend())
                selected.append(photos[*found]);
        }
        if (!selected.isEmpty())
            return selected;
    }
    return media(output.format);
}

// An override replaces the lane's style as a whole; the two are not merged.
FormatStyle Project::effectiveStyle(const Output& output) const
{
    return output.styleOverride.value_or(styleOf(*this, output.format));
}

QList<FileRef> Project::allFolderRefs() const
{
    QList<FileRef> refs;
    if (folderRef)
        refs.append(*folderRef);
    refs.append(extraFolderRefs);
    return refs;
}

bool Project::hasAnyTags() const
{
    return std::any_of(photos.begin(), photos.end(), [](const ProjectPhoto& item) { return item.tag.has_value(); });
}
