/*
 * Tests the pointer by which the first photo of a pair names its partner's id. One section
 * duplicates a paired photo and looks at the pointer on both copies. The other takes an older
 * stored listing through decoding, migration, encoding and a second decoding, with each check
 * relying on the step before it.
 */
#include "SelfTest/ClipToolsSections.h"

#include "Models/Listing/Project.h"
#include "Platform/TextForms.h"
#include "SelfTest/MigrationCoding.h"
#include "SelfTest/SelfTestFrame.h"

#include <QJsonDocument>

namespace SelfTest::ClipTools {

namespace {

// A walkthrough listing as versions before pair pointers wrote it: the first still flagged to
// pair with whatever still came next.
QByteArray pairWithNextListingText(const QUuid& listing, const QUuid& a, const QUuid& b)
{
    // The placeholders in the template stand bare, so the quotes that JSON needs around an id are
    // added here.
    const auto quoted = [](const QUuid& id) { return u'"' + TextForms::uuidText(id) + u'"'; };
    // The three-argument arg() fills all markers in one pass: %1 is the listing, %2 the flagged
    // photo and %3 the photo after it.
    return QStringLiteral(
               R"({"id":%1,"name":"LegacyPairs","address":"1 Old Way","createdAt":"2025-01-01T00:00:00Z",)"
               R"("clipDuration":6.0,"transitionDuration":0.4,"transitionStyle":"crossfade","cutOnBeats":true,)"
               R"("animationEngine":"kenBurns","walkthroughMode":true,"renderFormats":["horizontal16x9"],)"
               R"("showDisclaimer":true,"headlineLabel":"Just Listed","tagline":"","beds":"","baths":"","sqft":"",)"
               R"("price":"","voiceoverScript":"","voiceoverVoiceID":"x","voiceoverTone":"warm","duckMusic":true,)"
               R"("photos":[{"id":%2,"path":"/tmp/la.jpg","pairWithNext":true},{"id":%3,"path":"/tmp/lb.jpg"}]})")
        .arg(quoted(listing), quoted(a), quoted(b))
        .toUtf8();
}

// An unknown photo and a photo without a partner both give nullopt, so a comparison with an
// expected id fails in either case.
std::optional<QUuid> pairOf(const Project& listing, const QUuid& id)
{
    const ProjectPhoto* item = listing.photo(id);
    return item ? item->pairedWithID : std::nullopt;
}

}  // namespace

int duplicateDropsPairPointer()
{
    ProjectPhoto a = ProjectPhoto::make(QStringLiteral("/tmp/pa.jpg"));
    const ProjectPhoto b = ProjectPhoto::make(QStringLiteral("/tmp/pb.jpg"));
    // The pointer has to be set before the photos are put in the listing, which stores copies.
    a.pairedWithID = b.id;
    Project listing = Project::make(QStringLiteral("PairDup"), QString());
    listing.photos = {a, b};

    const std::optional<QUuid> copy = listing.duplicateMedia(a.id);
    if (!copy)
        return fail(QStringLiteral("pair duplicate returned nil"));
    if (pairOf(listing, *copy))
        return fail(QStringLiteral("duplicate inherited the pair pointer — two A's on one B"));
    if (pairOf(listing, a.id) != b.id)
        return fail(QStringLiteral("original lost its pair pointer on duplicate"));
    print(QStringLiteral("OK: duplicate never inherits the pair pointer; the original keeps its B"));
    return 0;
}

int pairWithNextMigratesOnce()
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QString threw = QStringLiteral("pair migration harness threw: ");

    auto decoded = Migration::decodeText<Project>(pairWithNextListingText(QUuid::createUuid(), a, b));
    if (!decoded)
        return fail(threw + decoded.error());
    Project& legacy = *decoded;
    // Decoding alone must not resolve the pair: the flag is set and the pointer still empty until
    // the migration runs.
    if (legacy.photos.isEmpty() || !legacy.photos[0].legacyPairWithNext || legacy.photos[0].pairedWithID)
        return fail(QStringLiteral("legacy pairWithNext did not decode into the transient flag"));
    // The return value says whether anything changed; it must be true here and false on the second
    // run below.
    if (!legacy.migratePairAdjacency())
        return fail(QStringLiteral("pair migration reported no change on a legacy project"));
    // With the photos in the order a, b and the flag on a, the migration has to point a at b and
    // clear the flag.
    if (legacy.photos.isEmpty() || legacy.photos[0].pairedWithID != b || legacy.photos[0].legacyPairWithNext)
        return fail(QStringLiteral("pair migration did not resolve A's partner to B's id"));

    // Neither key name is contained in the other, so the two text searches cannot be mistaken for
    // each other.
    const QString stored = QString::fromUtf8(QJsonDocument(toJson(legacy)).toJson(QJsonDocument::Compact));
    if (stored.contains(QStringLiteral("pairWithNext")) || !stored.contains(QStringLiteral("pairedWithID")))
        return fail(QStringLiteral("legacy pair key leaked into the re-encoded project"));

    auto again = Migration::roundTrip(legacy);
    if (!again)
        return fail(threw + again.error());
    // The migration runs first in this condition, so the pointer compared after it is the one that
    // a second run leaves behind.
    if (again->migratePairAdjacency() || again->photos.isEmpty() || again->photos[0].pairedWithID != b)
        return fail(QStringLiteral("migrated project should round-trip stable (migration converges to no-op)"));
    print(QStringLiteral("OK: legacy pairWithNext migrates to pairs-by-ID once, then never again"));
    return 0;
}

}  // namespace SelfTest::ClipTools
