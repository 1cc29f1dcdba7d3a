/*
 * Takes a listing from the older form, where a lane is an order plus a list of exclusions, to the
 * newer one, where each lane has an explicit list of ids. It is decoded from text, read once
 * before the migration, migrated, then written out and read back to show that a second migration
 * changes nothing.
 */
#include "SelfTest/ClipToolsSections.h"

#include "Models/Listing/Project.h"
#include "Platform/TextForms.h"
#include "SelfTest/MigrationCoding.h"
#include "SelfTest/SelfTestFrame.h"

namespace SelfTest::ClipTools {

namespace {

// A listing as versions before cut lists wrote it: a vertical order of its own and an exclusion
// from the horizontal lane, no cut list anywhere.
QByteArray optOutListingText(const QUuid& listing, const QUuid& l1, const QUuid& l2, const QUuid& l3)
{
    const auto quoted = [](const QUuid& id) { return u'"' + TextForms::uuidText(id) + u'"'; };
    const auto item = [&](const QUuid& id, const char* path) {
        return QStringLiteral(R"({"id":%1,"path":"%2"})").arg(quoted(id), QString::fromLatin1(path));
    };
    // The vertical order is l3, l1, l2, the horizontal lane excludes l2, and the photos stand in
    // the order l1, l2, l3. The three orders differ, so a lane filled from the wrong source is
    // noticed. arg() with several texts replaces all places in one pass, so inserted text is not
    // searched for further markers.
    return QStringLiteral(
               R"({"id":%1,"name":"LegacyCuts","address":"9 Old Rd","createdAt":"2025-01-01T00:00:00Z",)"
               R"("clipDuration":6.0,"transitionDuration":0.4,"transitionStyle":"crossfade","cutOnBeats":true,)"
               R"("animationEngine":"kenBurns","renderFormats":["horizontal16x9"],"showDisclaimer":true,)"
               R"("headlineLabel":"Just Listed","tagline":"","beds":"","baths":"","sqft":"","price":"",)"
               R"("voiceoverScript":"","voiceoverVoiceID":"x","voiceoverTone":"warm","duckMusic":true,)"
               R"("verticalMedia":[%2,%3,%4],"horizontalExcluded":[%5],"photos":[%6,%7,%8]})")
        .arg(quoted(listing), quoted(l3), quoted(l1), quoted(l2), quoted(l2), item(l1, "/tmp/l1.jpg"),
             item(l2, "/tmp/l2.jpg"), item(l3, "/tmp/l3.jpg"))
        .toUtf8();
}

}  // namespace

int optOutLanesMigrateOnce()
{
    const QUuid l1 = QUuid::createUuid();
    const QUuid l2 = QUuid::createUuid();
    const QUuid l3 = QUuid::createUuid();
    const QString threw = QStringLiteral("cut-list migration harness threw: ");

    auto decoded = Migration::decodeText<Project>(optOutListingText(QUuid::createUuid(), l1, l2, l3));
    if (!decoded)
        return fail(threw + decoded.error());
    Project& legacy = *decoded;
    if (legacy.horizontalCut)
        return fail(QStringLiteral("legacy project must decode with nil cuts (unmigrated)"));
    // With no cut list yet, the lane is worked out from the photos less the exclusions: l1, l2, l3
    // without l2 gives l1, l3.
    if (ProjectPhoto::ids(legacy.media(RenderFormat::horizontal16x9)) != QList<QUuid>{l1, l3})
        return fail(QStringLiteral("legacy fallback read broken pre-migration"));
    if (!legacy.migrateCutLists())
        return fail(QStringLiteral("cut migration reported no change on a legacy project"));
    // Horizontal keeps the result read before the migration, vertical takes its own order, and
    // Ririv, for which the text has nothing, gets the photos as they stand. The older fields have
    // to be emptied, as they would otherwise be a second record of the same facts.
    if (legacy.horizontalCut != QList<QUuid>{l1, l3} || legacy.verticalCut != QList<QUuid>{l3, l1, l2} ||
        legacy.ririvCut != QList<QUuid>{l1, l2, l3} || !legacy.horizontalExcluded.isEmpty() || legacy.verticalMedia)
        return fail(QStringLiteral("cut migration should materialize order-minus-excluded and clear legacy state"));

    auto again = Migration::roundTrip(legacy);
    if (!again)
        return fail(threw + again.error());
    // migrateCutLists() answers whether it changed something, so false is the expected result
    // here.
    if (again->migrateCutLists() || again->horizontalCut != QList<QUuid>{l1, l3})
        return fail(QStringLiteral("migrated project should round-trip stable (migration converges to no-op)"));
    print(QStringLiteral("OK: opt-out lane state migrates to explicit cuts once, then never again"));
    return 0;
}

}  // namespace SelfTest::ClipTools
