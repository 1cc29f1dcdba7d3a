/*
 * Checks how the film lanes of a listing relate to its master list of photos when items are
 * duplicated, inserted, removed, reordered or added. Small listings are put through a series of
 * edits, and after each the lanes are compared as lists of ids, so both membership and order
 * count. The edits build on one another within a listing. The Cinema and Reel lanes are expected
 * to hold what was put in them, while Ririv goes along with the master list until it is given an
 * order of its own.
 */
#include "SelfTest/ClipToolsSections.h"

#include "Models/Listing/Project.h"
#include "SelfTest/SelfTestFrame.h"

namespace SelfTest::ClipTools {

namespace {

constexpr RenderFormat kCinema = RenderFormat::horizontal16x9;
constexpr RenderFormat kReel = RenderFormat::vertical9x16;
constexpr RenderFormat kRiriv = RenderFormat::ririv9x16;

// Without a kind, make() has only the path to go by, so the file extension in the test data
// matters.
ProjectPhoto cutItem(const char* path, std::optional<MediaKind> kind = std::nullopt)
{
    return ProjectPhoto::make(QString::fromUtf8(path), kind);
}

QList<QUuid> laneIDs(const Project& listing, RenderFormat format)
{
    return ProjectPhoto::ids(listing.media(format));
}

QList<QUuid> masterIDs(const Project& listing)
{
    return ProjectPhoto::ids(listing.photos);
}

}  // namespace

// The Reel lane is first put in its own order and loses b, so that the duplicate of b meets two
// different situations: a lane that has b and one that does not.
int duplicateAsSecondShot()
{
    const ProjectPhoto a = cutItem("/tmp/a.mp4", MediaKind::video);
    const ProjectPhoto b = cutItem("/tmp/b.mp4", MediaKind::video);
    const ProjectPhoto c = cutItem("/tmp/c.mp4", MediaKind::video);
    Project listing = Project::make(QStringLiteral("Dup"), QStringLiteral("Dup"));
    listing.photos = {a, b, c};
    listing.seedCutsFromPhotos();
    // The Reel lane becomes c, b, a, and c, a once b is taken out, while the master order remains
    // a, b, c.
    listing.setMediaOrder({c.id, b.id, a.id}, kReel);
    listing.setIncluded(b.id, kReel, false);

    const std::optional<QUuid> duplicated = listing.duplicateMedia(b.id);
    if (!duplicated)
        return fail(QStringLiteral("duplicateMedia returned nil"));
    const QUuid d = *duplicated;

    // All conditions are worked out here, before the first is looked at, so they describe the same
    // state. The duplicate d follows b in the master list and in Cinema, giving a, b, d, c. In
    // Reel the members c, a come first, then b and d, which are outside it. The size test guards
    // the index 2 that follows it.
    const struct {
        bool holds;
        const char* message;
    } checks[] = {
        {masterIDs(listing) == QList<QUuid>{a.id, b.id, d, c.id}, "master order wrong after duplicate"},
        {!listing.isIncluded(d, kReel), "non-membership did not carry to the duplicate"},
        {laneIDs(listing, kCinema) == QList<QUuid>{a.id, b.id, d, c.id}, "Cinema cut wrong after duplicate"},
        {ProjectPhoto::ids(listing.orderedMedia(kReel)) == QList<QUuid>{c.id, a.id, b.id, d},
         "Reel lane wrong after duplicate (members first, non-members after in master order)"},
        {!listing.hasDetachedOrder(kCinema), "undragged Cinema should still follow master"},
        {listing.hasDetachedOrder(kReel), "dragged Reel should read as detached"},
        {listing.photos.size() > 2 && listing.photos[2].path == b.path, "duplicate should reference the same file"},
    };
    for (const auto& check : checks) {
        if (!check.holds)
            return fail(QString::fromUtf8(check.message));
    }

    const ProjectPhoto frame = cutItem("/tmp/frame.jpg", MediaKind::still);
    // The still is placed after d and takes on its membership: in Cinema, where d is, but not in
    // Reel.
    listing.insertMedia(frame, d);
    const QList<QUuid> withFrame{a.id, b.id, d, frame.id, c.id};
    if (masterIDs(listing) != withFrame || laneIDs(listing, kCinema) != withFrame || listing.isIncluded(frame.id, kReel))
        return fail(QStringLiteral("insertMedia placed the still wrong"));

    print(QStringLiteral("OK: duplicate as second shot — placed after the original in every cut, membership inherited"));
    return 0;
}

namespace {

// Covers a listing whose films already contain stills, as seedCutsFromPhotos() puts them there.
int authoredFilmsAndAddedStills()
{
    const ProjectPhoto ia = cutItem("/tmp/ia.jpg");
    const ProjectPhoto ib = cutItem("/tmp/ib.jpg");
    const ProjectPhoto ic = cutItem("/tmp/ic.jpg");
    Project listing = Project::make(QStringLiteral("Inversion"), QString());
    listing.photos = {ia, ib, ic};
    listing.seedCutsFromPhotos();

    listing.setIncluded(ib.id, kCinema, false);
    if (laneIDs(listing, kCinema) != QList<QUuid>{ia.id, ic.id})
        return fail(QStringLiteral("cut removal wrong"));
    // ib returns between ia and ic, where the master list has it; an append would give ia, ic, ib.
    listing.setIncluded(ib.id, kCinema, true);
    if (laneIDs(listing, kCinema) != QList<QUuid>{ia.id, ib.id, ic.id})
        return fail(QStringLiteral("re-inclusion should land at the master-relative slot, not the end"));

    listing.setMediaOrder({ic.id, ib.id, ia.id}, kReel);
    // After this the master list is ib, ia, ic. Cinema keeps ia, ib, ic even though it was never
    // rearranged, Reel keeps its own ic, ib, ia, and Ririv alone takes the new order.
    listing.reorderMaster({ib, ia, ic});
    if (laneIDs(listing, kCinema) != QList<QUuid>{ia.id, ib.id, ic.id})
        return fail(QStringLiteral("P3c: the Cinema film must NEVER follow a master reorder"));
    if (laneIDs(listing, kReel) != QList<QUuid>{ic.id, ib.id, ia.id})
        return fail(QStringLiteral("the authored Reel film must survive a master reorder untouched"));
    if (laneIDs(listing, kRiriv) != QList<QUuid>{ib.id, ia.id, ic.id})
        return fail(QStringLiteral("non-detached Ririv (curate room) must still follow a master reorder"));

    const ProjectPhoto added = cutItem("/tmp/id.jpg");
    listing.photos.append(added);
    // The photo has to be in the master list before its id is handed over. The second call is
    // deliberate and must not add it again.
    listing.appendToCurateCuts({added.id});
    listing.appendToCurateCuts({added.id});
    if (laneIDs(listing, kRiriv).count(added.id) != 1)
        return fail(QStringLiteral("P3c: added media joins Ririv exactly once"));
    if (listing.isIncluded(added.id, kCinema) || listing.isIncluded(added.id, kReel))
        return fail(QStringLiteral("P3c: an added STILL must NOT join the films"));

    const ProjectPhoto legacyClip = cutItem("/tmp/vlegacy.mp4");
    listing.photos.append(legacyClip);
    // A video would normally join the films, but this Cinema film contains stills and so must stay
    // as it is.
    listing.appendToCurateCuts({legacyClip.id});
    if (listing.isIncluded(legacyClip.id, kCinema))
        return fail(QStringLiteral("auto-fill: a legacy still-carrying film must NOT grow silently"));
    return 0;
}

// Covers seedCutsForNewListing(), which leaves stills out of the films, unlike the seeding used
// for the other listings here.
int newListingSeeds()
{
    const ProjectPhoto ia = cutItem("/tmp/ia.jpg");
    const ProjectPhoto ib = cutItem("/tmp/ib.jpg");
    Project stills = Project::make(QStringLiteral("Fresh"), QString());
    stills.photos = {ia, ib};
    stills.seedCutsForNewListing();
    if (!stills.media(kCinema).isEmpty() || !stills.media(kReel).isEmpty())
        return fail(QStringLiteral("amended seed: an all-stills listing's films still seed EMPTY"));
    if (laneIDs(stills, kRiriv) != QList<QUuid>{ia.id, ib.id})
        return fail(QStringLiteral("P3c: Ririv must still seed full (curate room until its rebuild)"));

    const ProjectPhoto av1 = cutItem("/tmp/av1.mp4");
    const ProjectPhoto asA = cutItem("/tmp/asA.jpg");
    const ProjectPhoto av2 = cutItem("/tmp/av2.mp4");
    Project mixed = Project::make(QStringLiteral("AutoFill"), QString());
    mixed.photos = {av1, asA, av2};
    // From av1, asA, av2 the films take av1, av2 in master order and skip the still between them.
    mixed.seedCutsForNewListing();
    const QList<QUuid> videos{av1.id, av2.id};
    if (laneIDs(mixed, kCinema) != videos || laneIDs(mixed, kReel) != videos)
        return fail(QStringLiteral("amended seed: new-listing films seed with the VIDEOS, master order"));

    const ProjectPhoto av3 = cutItem("/tmp/av3.mp4");
    const ProjectPhoto asB = cutItem("/tmp/asB.jpg");
    mixed.photos.append(av3);
    mixed.photos.append(asB);
    // Both arrivals go in with one call and part ways: av3 joins the end of the films, which hold
    // only videos so far, and asB goes to Ririv alone.
    mixed.appendToCurateCuts({av3.id, asB.id});
    if (laneIDs(mixed, kCinema) != QList<QUuid>{av1.id, av2.id, av3.id})
        return fail(QStringLiteral("auto-fill: an arriving clip joins the video-only films at the end"));
    if (mixed.isIncluded(asB.id, kCinema) || !laneIDs(mixed, kRiriv).contains(asB.id))
        return fail(QStringLiteral("auto-fill: an arriving still joins Ririv only, never the films"));
    return 0;
}

}  // namespace

// The two parts use separate listings; the closing line is printed only when both pass.
int cutListsPerLane()
{
    if (const int status = authoredFilmsAndAddedStills())
        return status;
    if (const int status = newListingSeeds())
        return status;
    print(QStringLiteral("OK: cut lists — one fact per lane; P3c flips hold as amended "
                         "(video seeds + fills the films, stills to Ririv, legacy frozen)"));
    return 0;
}

}  // namespace SelfTest::ClipTools
