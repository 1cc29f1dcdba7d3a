/*
 * Checks how generated clips take the place of stills in a listing's cuts and how the stills come
 * back, and that camera moves are varied and stored without replacing a chosen one. Each listing
 * is built in the same order: photos first, then seedCutsFromPhotos, then the ClipPromoter call
 * under test. Results are read from the listing afterwards, mostly as photo ids per render format.
 * Each section returns 1 at its first failed check and 0 otherwise.
 */
#include "SelfTest/Promote/PromoteSections.h"

#include "Models/Listing/CameraMovePreset.h"
#include "Models/Listing/Project.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/ClipPromotion/ConformSwaps.h"

#include <QJsonDocument>
#include <QSet>

namespace SelfTest::Promote {

namespace {

// The ids of the replaced stills are recorded on the clip itself, in addition to being passed
// beside it to applyConform.
ProjectPhoto conformClip(const char* path, const QList<QUuid>& stills)
{
    ProjectPhoto clip = ProjectPhoto::make(QString::fromUtf8(path), MediaKind::video);
    clip.aiProvenance = QStringLiteral("kling");
    clip.sourceStillIDs = stills;
    return clip;
}

// With strength and energy fixed, two calls with the same preset describe the same move, so a
// fresh call can serve as the expected value in a comparison.
CameraMove calmMove(CameraMovePreset preset)
{
    return CameraMovePresets::move(preset, 0.5, MotionEnergy::calm);
}

}  // namespace

int conformAndBackToStill()
{
    Project listing = Project::make(QStringLiteral("Conform"), QString());
    const ProjectPhoto a = ProjectPhoto::make(QStringLiteral("/tmp/a.jpg"));
    const ProjectPhoto b = ProjectPhoto::make(QStringLiteral("/tmp/b.jpg"));
    const ProjectPhoto v = ProjectPhoto::make(QStringLiteral("/tmp/v.mp4"), MediaKind::video);
    const ProjectPhoto c = ProjectPhoto::make(QStringLiteral("/tmp/c.jpg"));
    const ProjectPhoto d = ProjectPhoto::make(QStringLiteral("/tmp/d.jpg"));
    // The native video sits between the stills on purpose: it shows whether clips land in the
    // slots of their own stills or just at one end.
    listing.photos = {a, b, v, c, d};
    listing.seedCutsFromPhotos();
    const ProjectPhoto pair = conformClip("/tmp/pair.mp4", {a.id, b.id});
    const ProjectPhoto broll = conformClip("/tmp/broll.mp4", {c.id});

    // The pair consumes two stills and the other clip one, hence the 3 expected below. The shelf
    // is compared as a set, so its order does not matter.
    const int shelved = ClipPromoter::applyConform(listing, {{pair, {a.id, b.id}}, {broll, {c.id}}});
    const QList<QUuid> shelf = listing.shelvedIDs;
    if (!check(shelved == 3 && QSet<QUuid>(shelf.begin(), shelf.end()) == QSet<QUuid>{a.id, b.id, c.id},
               QStringLiteral("conform shelves exactly the consumed stills")))
        return 1;
    // Traced through: a, b, v, c, d becomes pair, v, broll, d. Two stills collapse into one slot,
    // the third is swapped one for one, and d, which no clip consumed, stays.
    if (!check(ProjectPhoto::ids(listing.media(RenderFormat::horizontal16x9)) == QList<QUuid>{pair.id, v.id, broll.id, d.id},
               QStringLiteral("conformed H cut = clips in the stills' slots, native video + Studio still kept")))
        return 1;
    if (!check(!listing.isIncluded(pair.id, RenderFormat::ririv9x16) && !listing.isIncluded(broll.id, RenderFormat::ririv9x16),
               QStringLiteral("clips stay out of the Ririv montage")))
        return 1;
    // Being shelved is not being deleted: the photo can still be found by id, and its place in
    // this other format is untouched.
    if (!check(listing.isIncluded(a.id, RenderFormat::ririv9x16) && listing.photo(b.id) != nullptr,
               QStringLiteral("consumed stills keep Ririv membership and stay in photos (cover/script)")))
        return 1;
    // Undoes one clip only. a and b return ahead of v, while broll keeps the slot of c; the
    // returned record is the clip that was taken out.
    const std::optional<ProjectPhoto> restored = ClipPromoter::restoreStill(listing, pair.id);
    if (!check(restored && restored->id == pair.id &&
                   ProjectPhoto::ids(listing.media(RenderFormat::horizontal16x9)) ==
                       QList<QUuid>{a.id, b.id, v.id, broll.id, d.id} &&
                   !listing.shelvedIDs.contains(a.id) && !listing.shelvedIDs.contains(b.id),
               QStringLiteral("Back to Still restores both pair stills to their slots and removes the clip")))
        return 1;
    return 0;
}

int cameraMoves()
{
    QSet<QString> texts;
    // Serialises the six moves of the rotation to text and collects them in a set, where two equal
    // moves would merge and leave 5 or fewer.
    for (int i = 0; i < 6; ++i) {
        const CameraMove move = calmMove(CameraMovePresets::autoRotation[size_t(i % 6)]);
        texts.insert(QString::fromUtf8(QJsonDocument(toJson(move)).toJson(QJsonDocument::Compact)));
    }
    if (!check(texts.size() == 6, QStringLiteral("auto camera moves rotate with positional variety (6 distinct)")))
        return 1;

    Project listing = Project::make(QStringLiteral("ResolvedMoves"), QString());
    const ProjectPhoto unset = ProjectPhoto::make(QStringLiteral("/tmp/rm-a.jpg"));
    ProjectPhoto explicitMove = ProjectPhoto::make(QStringLiteral("/tmp/rm-b.jpg"));
    explicitMove.horizontalMove = calmMove(CameraMovePreset::pullBack);
    listing.photos = {unset, explicitMove};
    listing.seedCutsFromPhotos();
    // Both photos are offered a move, so the second really does have a pan-right to refuse and
    // must keep its pull-back.
    ClipPromoter::applyResolvedMoves(listing, {{unset.id, calmMove(CameraMovePreset::pushIn)},
                                               {explicitMove.id, calmMove(CameraMovePreset::panRight)}});
    // Read back through listing.photos, because the local photo objects are separate copies that
    // the call does not change.
    if (!check(listing.photos[0].horizontalMove == calmMove(CameraMovePreset::pushIn) &&
                   listing.photos[1].horizontalMove == calmMove(CameraMovePreset::pullBack),
               QStringLiteral("resolved auto moves persist onto unset stills; explicit moves are never overwritten")))
        return 1;
    return 0;
}

int conformAutoFillAndExclusion()
{
    Project listing = Project::make(QStringLiteral("ConformExcl"), QString());
    const ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/tmp/x.jpg"));
    listing.photos = {still};
    listing.seedCutsFromPhotos();
    // Excluded before the conform, so the still is already out of the vertical cut when the clip
    // arrives; the clip must join that cut all the same.
    listing.setIncluded(still.id, RenderFormat::vertical9x16, false);
    const ProjectPhoto clip = conformClip("/tmp/x.mp4", {still.id});
    ClipPromoter::applyConform(listing, {{clip, {still.id}}});
    if (!check(listing.isIncluded(clip.id, RenderFormat::vertical9x16),
               QStringLiteral("auto-fill: the conformed clip joins the video-only Reel film")))
        return 1;
    // Now the clip is out of the vertical cut as well. Restoring must bring the still back to the
    // horizontal cut, where nothing was excluded, without adding it to the vertical one.
    listing.setIncluded(clip.id, RenderFormat::vertical9x16, false);
    ClipPromoter::restoreStill(listing, clip.id);
    if (!check(listing.isIncluded(still.id, RenderFormat::horizontal16x9) &&
                   !listing.isIncluded(still.id, RenderFormat::vertical9x16),
               QStringLiteral("Back to Still keeps the user's per-lane exclusion (H in, V out)")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Promote
