/*
 * Three independent checks of what may enter a listing and its films: which folders an import
 * walks, which media a film accepts, and which clips stop a 4K export. The folder check writes
 * real files to a scratch folder, while the other two work on listings in memory whose /tmp paths
 * serve as names only. Each one builds its own data, changes it step by step and compares the
 * outcome, so the order of steps within a check matters but the order of the checks does not. The
 * first mismatch returns through fail().
 */
#include "SelfTest/ClipToolsSections.h"

#include "Models/Listing/KlingQuality.h"
#include "Models/Listing/Project.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Support/ImageLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace SelfTest::ClipTools {

namespace {

// A 1×1 PNG: the walk sorts files by extension and skips only empty ones, so any image serves.
constexpr char kWalkPixelBase64[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

const QString kWalkFixtureFailed = QStringLiteral("Velloran prune fixture failed: ");

// Only file names are kept, and duplicates stay in. Since the fixture puts 001_EF_front.jpg in
// four places, a folder walked by mistake shows up as a repeated name. Sorting makes the
// comparison independent of the scan order.
QStringList foundNames(const QString& folder)
{
    QStringList names;
    for (const QString& url : ImageLoader::scanFolder(folder).urls)
        names.append(QFileInfo(url).fileName());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the list as ["a.jpg", "b.jpg"] for a failure message, and [] when nothing was found.
QString namesText(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(u'"' + name + u'"');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

// Empty when written; else what went wrong.
QString writeWalkFixture(const QString& root)
{
    const QDir dir(root);
    for (const char* folder : {"True", "annotations", "originals", "Bedrooms"}) {
        if (!dir.mkpath(QString::fromLatin1(folder)))
            return QStringLiteral("could not create ") + dir.filePath(QString::fromLatin1(folder));
    }
    const QByteArray pixel = QByteArray::fromBase64(kWalkPixelBase64);
    for (const char* file : {"001_EF_front.jpg", "True/001_EF_front.jpg", "originals/001_EF_front.jpg",
                             "annotations/001_EF_front.jpg", "Bedrooms/002_BR_primary.jpg"}) {
        QFile out(dir.filePath(QString::fromLatin1(file)));
        // NewOnly refuses a file that already exists, so the fixture never overwrites anything.
        // flush() brings out a write error that buffering would otherwise hold back until the file
        // closes.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(pixel) != pixel.size() || !out.flush())
            return out.errorString();
    }
    return {};
}

ProjectPhoto admissionItem(const char* path)
{
    return ProjectPhoto::make(QString::fromUtf8(path));
}

QList<QUuid> filmIDs(const Project& listing, RenderFormat format)
{
    return ProjectPhoto::ids(listing.media(format));
}

}  // namespace

// Scans the same tree twice, first from its root and then from a folder the first scan has to
// skip, because the skip rule applies to subfolders and not to the folder the user picked.
int folderWalk()
{
    // The private base keeps another account from planting a link where the fixture is written.
    const QString root =
        privateFolder(QStringLiteral("velloran-export-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (root.isEmpty())
        return fail(kWalkFixtureFailed + QStringLiteral("no private scratch folder could be made"));
    if (const QString error = writeWalkFixture(root); !error.isEmpty())
        return fail(kWalkFixtureFailed + error);

    // Of the five files, the one in the root and the one in Bedrooms should come back; the copies
    // in True, originals and annotations should not.
    const QStringList fromRoot = foundNames(root);
    if (fromRoot != QStringList{QStringLiteral("001_EF_front.jpg"), QStringLiteral("002_BR_primary.jpg")})
        return fail(QStringLiteral("Velloran prune: folder walk must skip True/originals/annotations but keep room "
                                   "subfolders (got %1)")
                        .arg(namesText(fromRoot)));
    const QStringList picked = foundNames(QDir(root).filePath(QStringLiteral("True")));
    if (picked != QStringList{QStringLiteral("001_EF_front.jpg")})
        return fail(QStringLiteral("Velloran prune: a directly picked True/ folder must still import (got %1)")
                        .arg(namesText(picked)));

    // Reached only when both scans match, so a failed scan leaves its tree on disk.
    removePrivateFolder(root);
    print(QStringLiteral("OK: folder walk prunes Velloran's True/originals/annotations, keeps room subfolders, "
                         "honors direct picks"));
    return 0;
}

// One listing is carried through all the steps, and each expectation counts on the films the
// earlier steps left. Whether an item is a still or a video follows from its path, as
// admissionItem() passes nothing else.
int filmAdmission()
{
    constexpr RenderFormat cinema = RenderFormat::horizontal16x9;
    constexpr RenderFormat reel = RenderFormat::vertical9x16;
    constexpr RenderFormat ririv = RenderFormat::ririv9x16;
    const ProjectPhoto fa = admissionItem("/tmp/fa.mp4");
    const ProjectPhoto fb = admissionItem("/tmp/fb.mp4");
    const ProjectPhoto fc = admissionItem("/tmp/fc.mp4");
    Project listing = Project::make(QStringLiteral("BuildRoom"), QString());
    listing.photos = {fa, fb, fc};
    listing.seedCutsFromPhotos();

    // Taking fa out and adding it back tells the two ways of insertion apart: appending gives fb,
    // fc, fa, while a slot relative to the master order would give fa, fb, fc again.
    listing.setIncluded(fa.id, cinema, false);
    listing.addToCut(fa.id, cinema);
    if (filmIDs(listing, cinema) != QList<QUuid>{fb.id, fc.id, fa.id})
        return fail(QStringLiteral("addToCut must APPEND to the film, not re-insert master-relative"));
    // The first call repeats a member and the second names an id no photo has; the film has to
    // stay at three.
    listing.addToCut(fa.id, cinema);
    listing.addToCut(QUuid::createUuid(), cinema);
    if (listing.media(cinema).size() != 3)
        return fail(QStringLiteral("addToCut must refuse duplicates and unknown ids"));
    print(QStringLiteral("OK: build-room add — addToCut appends, refuses duplicates and strangers"));

    const ProjectPhoto legacy = admissionItem("/tmp/legacy.jpg");
    // Appended after the seeding, so the still is in the master list without having been seeded
    // into a film.
    listing.photos.append(legacy);
    listing.addToCut(legacy.id, cinema);
    if (filmIDs(listing, cinema).contains(legacy.id))
        return fail(QStringLiteral("P3d-B: addToCut must refuse a still for the Cinema film"));
    listing.addToCut(legacy.id, reel);
    if (filmIDs(listing, reel).contains(legacy.id))
        return fail(QStringLiteral("P3d-B: addToCut must refuse a still for the Reel film"));
    listing.addToCut(legacy.id, ririv);
    if (!filmIDs(listing, ririv).contains(legacy.id))
        return fail(QStringLiteral("P3d-B: Ririv stays stills-native — addToCut must take the still"));
    // setFilm() replaces the whole film and accepts a still that addToCut() has just refused for
    // the same film.
    listing.setFilm({fa.id, legacy.id}, cinema);
    if (filmIDs(listing, cinema) != QList<QUuid>{fa.id, legacy.id})
        return fail(QStringLiteral("P3d-B: setFilm must KEEP a legacy still (grace: removable, never re-addable)"));
    // The still is in the Cinema film at this point. Switching it off and on again must not bring
    // it back there, since re-inclusion follows the rule for new stills.
    listing.setIncludedEverywhere(legacy.id, false);
    listing.setIncludedEverywhere(legacy.id, true);
    if (filmIDs(listing, cinema).contains(legacy.id) || filmIDs(listing, reel).contains(legacy.id) ||
        !filmIDs(listing, ririv).contains(legacy.id))
        return fail(QStringLiteral("review: include-everywhere must send a still to Ririv only"));
    listing.setIncludedEverywhere(fa.id, false);
    listing.setIncludedEverywhere(fa.id, true);
    if (!filmIDs(listing, cinema).contains(fa.id))
        return fail(QStringLiteral("review: include-everywhere still round-trips VIDEO through the films"));
    print(QStringLiteral("OK: P3d-B — films refuse new stills, Ririv takes them, setFilm honors legacy grace"));
    return 0;
}

// The gate weighs two sources: the tier recorded on a finished AI clip, and the currently chosen
// tier for a shot that is yet to be made. Each case sets the two apart so that the answer shows
// which one was used.
int fourKGate()
{
    const QList<RenderFormat> cinema{RenderFormat::horizontal16x9};
    ProjectPhoto ai = admissionItem("/tmp/ai.mp4");
    // The provenance is what marks this clip as AI-made; shot has none and never blocks.
    ai.aiProvenance = QStringLiteral("kling");
    const ProjectPhoto shot = admissionItem("/tmp/shot.mp4");
    Project listing = Project::make(QStringLiteral("4K"), QString());
    listing.photos = {ai, shot};
    listing.seedCutsFromPhotos();

    // Even with 4K as the current tier, a clip without a record counts as unknown and blocks.
    if (!listing.blocks4K(cinema, KlingQuality::ultra4K))
        return fail(QStringLiteral("P3d-C: an AI clip with NO tier record must block 4K (legacy = unknown pixels)"));
    // The listing holds copies, so the record has to be changed in listing.photos; a change to ai
    // would not reach it. The current tier asked with is standard, so a pass can only come from
    // the record.
    listing.photos[0].fabricationTier = enumStored(KlingQuality::ultra4K);
    if (listing.blocks4K(cinema, KlingQuality::standard))
        return fail(QStringLiteral("P3d-C: an all-4K-fabricated film must pass the 4K gate"));
    listing.photos[0].fabricationTier = enumStored(KlingQuality::pro);
    if (!listing.blocks4K(cinema, KlingQuality::ultra4K))
        return fail(QStringLiteral("P3d-C: a Pro-tier (1080p) AI clip must block 4K"));

    ProjectPhoto todo = admissionItem("/tmp/todo.jpg");
    todo.clipEngine = MotionEngine::aiCinematic;
    listing.photos.append(todo);
    listing.setFilm({shot.id, todo.id}, RenderFormat::horizontal16x9);
    // With no clip made yet the current tier decides: pro blocks and ultra4K does not.
    if (!listing.blocks4K(cinema, KlingQuality::pro) || listing.blocks4K(cinema, KlingQuality::ultra4K))
        return fail(QStringLiteral("P3d-C: a still-to-fabricate AI shot follows the CURRENT tier (blocks unless 4K)"));
    print(QStringLiteral("OK: P3d-C — the 4K gate is data-driven: recorded tiers rule, legacy blocks, Studio passes"));
    return 0;
}

}  // namespace SelfTest::ClipTools
