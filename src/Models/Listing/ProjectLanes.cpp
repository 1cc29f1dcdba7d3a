/*
 * Maintains each lane's film: which items of the shared photos list it shows, and in what order. A
 * lane works in one of two ways: with a cut list, whose ids give membership and order together, or
 * without one, when an order list and an exclusion list are applied to photos. Readers and writers
 * test the cut first and fall back to the other lists when it is unset. Lists hold ids rather than
 * items, so reads look them up in photos and skip those no longer there. migrateCutLists moves a
 * listing from the second way to the first while keeping its films.
 */
#include "Models/Listing/Project.h"

#include <QHash>

#include <algorithm>

namespace {

// Each lane's lists and style, resolved once here. Ping keeps its own order and exclusions but
// has no cut list: it reads and writes the Ririv lane's.
template <class P>
auto& cutOf(P& p, RenderFormat format)
{
    // P is Project or const Project, so one switch serves readers and writers. The result is a
    // reference into the project, and assigning to it changes the lane.
    switch (laneOf(format)) {
    case RenderFormatLane::horizontal: return p.horizontalCut;
    case RenderFormatLane::vertical: return p.verticalCut;
    case RenderFormatLane::ririv:
    case RenderFormatLane::ping: break;
    }
    return p.ririvCut;
}

// An unset order means that the lane follows photos, including later changes to it.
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

// Consulted only while the lane has no cut. An empty list means that nothing is left out.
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
        // QHash::insert would replace the earlier position, so a repeated id has to be skipped.
        if (!index.contains(photos[i].id))
            index.insert(photos[i].id, i);
    }
    return index;
}

QSet<QUuid> toSet(const QList<QUuid>& ids)
{
    return QSet<QUuid>(ids.begin(), ids.end());
}

// Gives -1 for an unknown id; callers test for it before indexing.
qsizetype firstIndex(const QList<ProjectPhoto>& photos, const QUuid& id)
{
    const auto found = std::find_if(photos.begin(), photos.end(), [&](const ProjectPhoto& item) { return item.id == id; });
    return found == photos.end() ? -1 : qsizetype(found - photos.begin());
}

// Keeps the order of the items, and any repeats. Without a kind, every item counts.
QList<QUuid> idsOf(const QList<ProjectPhoto>& items, std::optional<MediaKind> onlyKind = std::nullopt)
{
    QList<QUuid> ids;
    ids.reserve(items.size());
    for (const ProjectPhoto& item : items) {
        if (!onlyKind || item.kind == *onlyKind)
            ids.append(item.id);
    }
    return ids;
}

bool isFilmLane(RenderFormat format)
{
    const RenderFormatLane lane = laneOf(format);
    return lane == RenderFormatLane::horizontal || lane == RenderFormatLane::vertical;
}

// A missing anchor puts the id at the end rather than losing it.
void insertAfter(QList<QUuid>& ids, const QUuid& anchor, const QUuid& id)
{
    const qsizetype at = ids.indexOf(anchor);
    if (at < 0)
        ids.append(id);
    else
        ids.insert(at + 1, id);
}

}  // namespace

QList<ProjectPhoto> Project::media(RenderFormat format) const
{
    const auto& cut = cutOf(*this, format);
    // Without a cut, the film is the lane's full order minus its exclusions, so a newly added
    // photo shows up by itself.
    if (!cut) {
        const QSet<QUuid> excluded = toSet(excludedOf(*this, format));
        QList<ProjectPhoto> film = orderedMedia(format);
        film.removeIf([&](const ProjectPhoto& item) { return excluded.contains(item.id); });
        return film;
    }
    const auto index = indexByID(photos);
    QSet<QUuid> seen;
    QList<ProjectPhoto> film;
    // The cut's order is the film's order. With photos A, B, C and a cut of C, X, A, C, the film
    // is C, A: X is unknown, the second C is a repeat, and B is not a member.
    for (const QUuid& id : *cut) {
        const auto found = index.constFind(id);
        if (found == index.cend() || seen.contains(id))
            continue;
        seen.insert(id);
        film.append(photos[*found]);
    }
    return film;
}

// Returns every photo, not just the film: the listed ones lead and the rest follow in master
// order. With photos A, B, C, D and a leading list of C, A, the result is C, A, B, D.
QList<ProjectPhoto> Project::orderedMedia(RenderFormat format) const
{
    const auto& cut = cutOf(*this, format);
    const auto& leading = cut ? cut : orderOf(*this, format);
    if (!leading)
        return photos;

    const auto index = indexByID(photos);
    // Tracked by position, not by id, so a second item with a repeated id still appears among the
    // rest instead of vanishing.
    QList<bool> emitted(photos.size(), false);
    QList<ProjectPhoto> ordered;
    ordered.reserve(photos.size());
    for (const QUuid& id : *leading) {
        const auto found = index.constFind(id);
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

// Does not check that the id exists in photos. For an unknown id, a lane without a cut answers
// true unless it is excluded.
bool Project::isIncluded(const QUuid& id, RenderFormat format) const
{
    if (const auto& cut = cutOf(*this, format))
        return cut->contains(id);
    return !excludedOf(*this, format).contains(id);
}

QSet<QUuid> Project::excludedIDSet(RenderFormat format) const
{
    const auto& cut = cutOf(*this, format);
    if (!cut)
        return toSet(excludedOf(*this, format));
    // A cut stores members, so the excluded ids are worked out as the photos it does not name.
    // Without a cut, the stored list is returned as it is.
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

bool Project::hasDetachedOrder(RenderFormat format) const
{
    const auto& cut = cutOf(*this, format);
    // Any stored order counts as detached; setMediaOrder keeps this meaningful by storing none
    // when the order equals the master.
    if (!cut)
        return orderOf(*this, format).has_value();
    const QSet<QUuid> members = toSet(*cut);
    QList<QUuid> masterRestricted;
    masterRestricted.reserve(cut->size());
    // Lists the members in master order for comparison with the cut. With photos A, B, C, D, a cut
    // of A, C follows the master and C, A is detached. A cut naming an id missing from photos also
    // counts as detached.
    for (const ProjectPhoto& item : photos) {
        if (members.contains(item.id))
            masterRestricted.append(item.id);
    }
    return masterRestricted != *cut;
}

QList<ProjectPhoto> Project::effectiveMedia(const Output& output) const
{
    // An empty selection is treated like none, so the output shows the lane's film.
    if (output.mediaSelection && !output.mediaSelection->isEmpty()) {
        const auto index = indexByID(photos);
        QList<ProjectPhoto> selected;
        // The selection's own order is kept, and so are repeats, unlike in media().
        for (const QUuid& id : *output.mediaSelection) {
            const auto found = index.constFind(id);
            if (found != index.cend())
                selected.append(photos[*found]);
        }
        // If none of the selected items exist any longer, the lane's film is used instead of an
        // empty one.
        if (!selected.isEmpty())
            return selected;
    }
    return media(output.format);
}

// The reference points into the project, so a later setStyle on the same lane shows through it.
const FormatStyle& Project::style(RenderFormat format) const
{
    return styleOf(*this, format);
}

FormatStyle Project::effectiveStyle(const Output& output) const
{
    return output.styleOverride.value_or(styleOf(*this, output.format));
}

QList<FileRef> Project::allFolderRefs() const
{
    QList<FileRef> refs;
    if (folderRef)
        refs.append(*folderRef);
    // The main folder, when set, comes before the extra ones.
    refs.append(extraFolderRefs);
    return refs;
}

bool Project::hasAnyTags() const
{
    return std::any_of(photos.begin(), photos.end(), [](const ProjectPhoto& item) { return item.tag.has_value(); });
}

void Project::setMediaOrder(const QList<QUuid>& order, RenderFormat format)
{
    // With a cut, this rearranges members and cannot add any. A member that order does not name
    // leaves the film, so a caller that wants to keep everything must pass every member.
    if (auto& cut = cutOf(*this, format)) {
        const QSet<QUuid> members = toSet(*cut);
        QSet<QUuid> placed;
        QList<QUuid> film;
        for (const QUuid& id : order) {
            // A repeat would read as a detached order and stop the Ririv cut following the master.
            if (members.contains(id) && !placed.contains(id)) {
                placed.insert(id);
                film.append(id);
            }
        }
        *cut = film;
        return;
    }
    auto& laneOrder = orderOf(*this, format);
    // An order equal to the master is stored as no order, so the lane keeps following later master
    // changes.
    if (order == idsOf(photos))
        laneOrder.reset();
    else
        laneOrder = order;
}

void Project::setIncluded(const QUuid& id, RenderFormat format, bool include)
{
    if (auto& cut = cutOf(*this, format)) {
        if (!include) {
            cut->removeAll(id);
            return;
        }
        if (cut->contains(id))
            return;
        // Finds the last member that stands before the item in photos, so the item lands beside
        // its master neighbour even in a rearranged cut. With photos A, B, C, D and a cut of D, B,
        // adding C gives D, B, C.
        const QSet<QUuid> members = toSet(*cut);
        std::optional<QUuid> anchor;
        for (const ProjectPhoto& item : photos) {
            if (item.id == id)
                break;
            if (members.contains(item.id))
                anchor = item.id;
        }
        // With no member before it, the item goes to the front: adding A to the cut D, B gives A,
        // D, B.
        cut->insert(anchor ? cut->indexOf(*anchor) + 1 : 0, id);
        return;
    }
    auto& excluded = excludedOf(*this, format);
    // Removing every occurrence and adding only when absent keeps the exclusion list free of
    // repeats.
    if (include)
        excluded.removeAll(id);
    else if (!excluded.contains(id))
        excluded.append(id);
}

void Project::setIncludedEverywhere(const QUuid& id, bool include)
{
    const qsizetype at = firstIndex(photos, id);
    // A still that is switched on goes to the Ririv lane alone, in line with addToCut, which
    // refuses stills in the two film lanes. Switching off reaches every lane in allLaneFormats.
    if (include && at >= 0 && photos[at].kind == MediaKind::still) {
        setIncluded(id, RenderFormat::ririv9x16, true);
        return;
    }
    for (RenderFormat format : allLaneFormats)
        setIncluded(id, format, include);
}

// Adds at the end of the cut, whereas setIncluded looks for the place that matches the master.
void Project::addToCut(const QUuid& id, RenderFormat format)
{
    const qsizetype at = firstIndex(photos, id);
    if (at < 0)
        return;
    if (photos[at].kind == MediaKind::still && isFilmLane(format))
        return;
    auto& cut = cutOf(*this, format);
    // Without a cut there is no end to append to; including the item just lifts its exclusion.
    if (!cut) {
        setIncluded(id, format, true);
        return;
    }
    if (!cut->contains(id))
        cut->append(id);
}

void Project::setFilm(const QList<QUuid>& ids, RenderFormat format)
{
    // Moves all lanes to cuts together. Setting just one would leave a mixed listing, and
    // insertMedia reads a set horizontalCut as a sign that the older lists are no longer in use.
    if (!cutOf(*this, format))
        migrateCutLists();
    const auto index = indexByID(photos);
    QSet<QUuid> placed;
    QList<QUuid> film;
    // Unknown ids and repeats are dropped here, so the stored cut is exactly the film that media()
    // will return.
    for (const QUuid& id : ids) {
        if (index.contains(id) && !placed.contains(id)) {
            placed.insert(id);
            film.append(id);
        }
    }
    // For Ping this writes the Ririv cut, so both formats change.
    cutOf(*this, format) = film;
}

void Project::autoFillFilms(const QUuid& clipID)
{
    const auto index = indexByID(photos);
    for (RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16}) {
        const auto& cut = cutOf(*this, format);
        // A lane without a cut already shows new items unless they are excluded.
        if (!cut)
            continue;
        // A film that holds a still is left as it is; an empty one, or one made of videos,
        // receives the clip.
        const bool holdsStill = std::any_of(cut->begin(), cut->end(), [&](const QUuid& id) {
            const auto found = index.constFind(id);
            return found != index.cend() && photos[*found].kind == MediaKind::still;
        });
        if (!holdsStill)
            addToCut(clipID, format);
    }
}

void Project::appendToCurateCuts(const QList<QUuid>& ids)
{
    // Without a Ririv cut, new photos reach the lane through photos itself.
    if (ids.isEmpty() || !ririvCut)
        return;
    QSet<QUuid> members = toSet(*ririvCut);
    for (const QUuid& id : ids) {
        if (!members.contains(id)) {
            members.insert(id);
            ririvCut->append(id);
        }
    }
    // The kind is looked up in photos, so the items must be there before this call, as insertMedia
    // arranges. An id not found still joins the Ririv cut but is not offered to the films.
    for (const QUuid& id : ids) {
        const qsizetype at = firstIndex(photos, id);
        if (at >= 0 && photos[at].kind == MediaKind::video)
            autoFillFilms(id);
    }
}

void Project::reorderMaster(const QList<ProjectPhoto>& newPhotos)
{
    // Must be asked before photos is replaced, since it compares the cut with the current master.
    // Asked afterwards, a cut that had followed the old order would look detached and stop
    // following.
    const bool ririvDetached = hasDetachedOrder(RenderFormat::ririv9x16);
    photos = newPhotos;
    if (ririvDetached || !ririvCut)
        return;
    // With a cut of A, C and a new master of C, B, A, the cut becomes C, A. Members missing from
    // the new list drop out. The horizontal and vertical cuts are not touched.
    const QSet<QUuid> members = toSet(*ririvCut);
    QList<QUuid> following;
    for (const ProjectPhoto& item : photos) {
        if (members.contains(item.id))
            following.append(item.id);
    }
    ririvCut = following;
}

void Project::insertMedia(const ProjectPhoto& item, const QUuid& anchorID)
{
    const qsizetype at = firstIndex(photos, anchorID);
    // With no anchor to stand beside, the item is handled as a new arrival. It joins photos first
    // because appendToCurateCuts looks it up there.
    if (at < 0) {
        photos.append(item);
        appendToCurateCuts({item.id});
        return;
    }
    photos.insert(at + 1, item);
    // The new item follows its anchor: it enters the cuts that show the anchor and stays out of
    // those that do not.
    for (RenderFormat format : allLaneFormats) {
        auto& cut = cutOf(*this, format);
        if (cut && cut->contains(anchorID))
            insertAfter(*cut, anchorID, item.id);
    }
    // A set horizontalCut marks a listing already on cuts; the lists below matter just to one that
    // is not.
    if (horizontalCut)
        return;
    // An unset order needs no change, because the lane follows photos, where the item already
    // stands after its anchor.
    for (auto* order : {&horizontalMedia, &verticalMedia, &ririvMedia, &pingMedia}) {
        if (*order)
            insertAfter(**order, anchorID, item.id);
    }
    // Copies the anchor's exclusion, or the new item would appear in films that leave the anchor
    // out.
    for (auto* excluded : {&horizontalExcluded, &verticalExcluded, &ririvExcluded, &pingExcluded}) {
        if (excluded->contains(anchorID))
            excluded->append(item.id);
    }
}

std::optional<QUuid> Project::duplicateMedia(const QUuid& id)
{
    const qsizetype at = firstIndex(photos, id);
    if (at < 0)
        return std::nullopt;
    // A copy by value, so the changes below leave the source item as it was.
    ProjectPhoto copy = photos[at];
    // Lists refer to items by id and lookups stop at the first match, so a copy with the old id
    // could not be reached.
    copy.id = QUuid::createUuid();
    // Otherwise two stills would claim the same partner.
    copy.pairedWithID.reset();
    insertMedia(copy, id);
    return copy.id;
}

// Overwrites any existing cuts with the whole library, stills included, in master order.
void Project::seedCutsFromPhotos()
{
    const QList<QUuid> all = idsOf(photos);
    horizontalCut = all;
    verticalCut = all;
    ririvCut = all;
}

void Project::seedCutsForNewListing()
{
    // The two films start with videos alone, so autoFillFilms can keep adding clips until a still
    // enters. The Ririv cut starts with everything.
    const QList<QUuid> videos = idsOf(photos, MediaKind::video);
    horizontalCut = videos;
    verticalCut = videos;
    ririvCut = idsOf(photos);
}

bool Project::migrateCutLists()
{
    // One missing cut is enough to continue; cuts that are already set stay as they are.
    if (horizontalCut && verticalCut && ririvCut)
        return false;
    for (RenderFormat format : allLaneFormats) {
        auto& cut = cutOf(*this, format);
        // media() still reads the old order and exclusions at this point, so the cut records the
        // film as it was shown. Clearing those lists before this loop would lose both.
        if (!cut)
            cut = idsOf(media(format));
    }
    // Ping's own lists go too, since Ping reads the Ririv cut once that is set.
    for (auto* order : {&horizontalMedia, &verticalMedia, &ririvMedia, &pingMedia})
        order->reset();
    for (auto* excluded : {&horizontalExcluded, &verticalExcluded, &ririvExcluded, &pingExcluded})
        excluded->clear();
    return true;
}

void Project::setStyle(const FormatStyle& style, RenderFormat format)
{
    styleOf(*this, format) = style;
}

// Fills empty overlay texts from tags for items in this format's film and returns how many were
// filled. Running it again gives 0 unless tags, texts or the film have changed, provided the
// captions are not empty.
int Project::applyTagCaptions(RenderFormat format)
{
    const QSet<QUuid> members = toSet(idsOf(media(format)));
    int filled = 0;
    for (ProjectPhoto& item : photos) {
        if (!members.contains(item.id) || !item.tag)
            continue;
        const std::optional<QString> caption = item.tag->captionText();
        if (!caption)
            continue;
        // Every format except 16:9 shares the vertical text, so filling it for one of them shows
        // in the others as well.
        auto& overlay = format == RenderFormat::horizontal16x9 ? item.horizontalOverlayText : item.verticalOverlayText;
        // Text the user wrote is never replaced.
        if (overlay && !overlay->isEmpty())
            continue;
        overlay = *caption;
        ++filled;
    }
    return filled;
}
