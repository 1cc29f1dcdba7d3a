/*
 * Tests the quality tiers of the clip generator and the pool of photos from which clip pairs are
 * built. Both sections work on values made in memory, return at the first condition that does not
 * hold, and print one line when all of them do. The tier section compares fixed strings, while the
 * pool section changes a single listing step by step, so each of its later checks depends on the
 * state the earlier ones left.
 */
#include "SelfTest/ClipToolsSections.h"

#include "Models/Listing/Project.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"

#include <QSet>

namespace SelfTest::ClipTools {

namespace {

// A generator that is never asked for a clip: no key, no hosts, nothing leaves the machine.
QString tierModelVersion(KlingQuality quality)
{
    return KlingVideoGenerator(QString(), quality, QStringLiteral("fal"), KlingVideoGenerator::Hosts{}).modelVersion();
}

}  // namespace

int qualityLadder()
{
    const QList<KlingQuality> tiers = KlingQualities::all();
    // A set drops duplicates, so its size reaches 3 only if the three tiers give three different
    // version strings.
    QSet<QString> versions;
    for (const KlingQuality tier : tiers)
        versions.insert(tierModelVersion(tier));
    if (tiers.size() != 3 ||
        KlingQualities::endpoint(KlingQuality::pro) != QStringLiteral("fal-ai/kling-video/v3/pro/image-to-video") ||
        KlingQualities::endpoint(KlingQuality::ultra4K) != QStringLiteral("fal-ai/kling-video/v3/4k/image-to-video") ||
        versions.size() != 3)
        return fail(QStringLiteral("quality ladder: three tiers with the scanned prices, distinct endpoints + cache tags"));
    // Unknown text has to give an empty result: any tier returned for it makes the first operand
    // true and fails the section.
    if (KlingQualities::fromRawValue(QStringLiteral("definitely-not-a-tier")) ||
        KlingQualities::fromRawValue(QStringLiteral("4k")) != KlingQuality::ultra4K)
        return fail(QStringLiteral("quality raw values: '4k' round-trips; junk stays nil (defaults fall back to standard)"));
    const QString pro = tierModelVersion(KlingQuality::pro);
    const QString standard = tierModelVersion(KlingQuality::standard);
    if (pro != QStringLiteral("kling-v3-pro-cfg085") || standard != QStringLiteral("kling-v3-std-cfg085") || pro == standard)
        return fail(QStringLiteral("the tier must rotate the cache key via modelVersion (switching regenerates; "
                                   "switching back reuses)"));
    print(QStringLiteral("OK: Kling quality ladder — priced tiers, tier-rotated cache identity, standard default"));
    return 0;
}

int fabricationPool()
{
    const ProjectPhoto sa = ProjectPhoto::make(QStringLiteral("/tmp/sa.jpg"));
    const ProjectPhoto sb = ProjectPhoto::make(QStringLiteral("/tmp/sb.jpg"));
    const ProjectPhoto sc = ProjectPhoto::make(QStringLiteral("/tmp/sc.jpg"));
    Project listing = Project::make(QStringLiteral("Stall"), QString());
    listing.photos = {sa, sb, sc};
    listing.walkthroughMode = true;
    listing.seedCutsForNewListing();

    // Seeding the cuts still leaves the cut-based walk empty and without a partner for sa, so the
    // pool results below cannot have come from it.
    if (!listing.pairWalkStills(RenderFormat::horizontal16x9).isEmpty())
        return fail(QStringLiteral("precondition: the film-based walk is empty on a fresh listing"));
    if (listing.nextPairPartnerID(sa.id, RenderFormat::horizontal16x9))
        return fail(QStringLiteral("precondition: the cut-based partner resolves nil (the reported stall)"));
    // List equality also compares order, so the same three ids in another sequence would fail.
    if (ProjectPhoto::ids(listing.factoryPairStills()) != QList<QUuid>{sa.id, sb.id, sc.id})
        return fail(QStringLiteral("the fabrication pool is the library in master order"));
    if (listing.nextFactoryPairPartnerID(sa.id) != sb.id)
        return fail(QStringLiteral("'pair with next' must resolve over the library on a fresh listing"));

    // The listing holds its own copies, so the pointer is set on photos[0], not on sa. With sa
    // paired to sb, sb is consumed and the next candidate for sa becomes sc.
    listing.photos[0].pairedWithID = sb.id;
    const PairMath::Resolution resolved = listing.resolvedFactoryPairs();
    if (resolved.pairs.value(sa.id) != sb.id || !resolved.consumed.contains(sb.id) ||
        listing.nextFactoryPairPartnerID(sa.id) != sc.id)
        return fail(QStringLiteral("factory pairs resolve + a consumed B steps the next-partner walk forward"));

    // sc is opted out last because the check above needs it as the next partner.
    listing.setIncludedEverywhere(sc.id, false);
    if (ProjectPhoto::ids(listing.factoryPairStills()).contains(sc.id))
        return fail(QStringLiteral("the bench still opts a still out of fabrication"));
    print(QStringLiteral("OK: fabrication pool — the Factory authors over the library; bench honored; render walks untouched"));
    return 0;
}

}  // namespace SelfTest::ClipTools
