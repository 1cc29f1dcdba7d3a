/*
 * Checks how cached and baked clips take the place of stills, and when a cut is sent to the
 * walkthrough. conformBuild feeds hand-made units and small lookup, claim and bake lambdas into
 * ClipPromoter::buildConformSwaps, then reads the counts and clips that come back. The AI clip
 * from its first call is an input to its last one, so those steps must keep their order. Both
 * entry points return 1 at the first failed check and 0 when they reach the end.
 */
#include "SelfTest/Promote/PromoteSections.h"

#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/ClipPromotion/ConformSwaps.h"
#include "Services/Composition/RenderJobFactory.h"

namespace SelfTest::Promote {

namespace {

// The key is what the clip lookups below match on, and photoID ties the unit to the still it would
// replace. The other values are the same for each unit, so a difference in outcome comes from key,
// photo or kind.
ClipUnit cfUnit(const char* key, const QUuid& photoID, ClipUnit::Kind kind)
{
    ClipUnit unit;
    unit.label = QStringLiteral("u");
    unit.thumbnailPath = QStringLiteral("/tmp/s.jpg");
    unit.cacheKey = QString::fromUtf8(key);
    unit.onScreenSeconds = 4;
    unit.format = RenderFormat::horizontal16x9;
    unit.kind = std::move(kind);
    unit.photoID = photoID;
    return unit;
}

// Claims a clip by handing back its source path unchanged; nothing is copied, so this step works
// with /tmp names that need not exist.
const ClipPromoter::ClaimFunction claimAsIs = [](const QString& source, const ProjectPhoto&) -> std::optional<QString> {
    return source;
};

// The bake step when none is given: every bake declined.
const ClipPromoter::BakeFunction bakeDeclined = [](const ClipUnit&) -> std::optional<QString> { return std::nullopt; };

// A missed expectation, by the field that missed, so the failure says which.
bool studioProxyCarries(const ProjectPhoto& clip, const ProjectPhoto& still)
{
    // A studio clip must carry no AI marks, so both aiProvenance and fabricationTier have to be
    // empty. The still list is compared whole: an extra id fails as surely as a wrong one.
    return clip.isStudioProxy == true && !clip.aiProvenance && !clip.fabricationTier &&
           clip.horizontalOverlayText == QStringLiteral("Chef's Kitchen") && clip.sourceStillIDs == QList<QUuid>{still.id};
}

bool aiClipCarries(const ProjectPhoto& clip, const ProjectPhoto& still)
{
    // 0.3 and 0.7 are the crop pair conformBuild maps to this still. They are compared exactly, so
    // the values must arrive as given, without arithmetic on the way.
    return clip.aiProvenance == QStringLiteral("kling") && clip.horizontalOverlayText == QStringLiteral("Chef's Kitchen") &&
           clip.colorLabel == ColorLabel::green && clip.clip.verticalCropCenterX == 0.3 &&
           clip.clip.verticalCropEndX == 0.7 && clip.sourceStillIDs == QList<QUuid>{still.id};
}

}  // namespace

// currentTier goes to the second and third builds only; the first passes its own literal so the
// stamped value can be compared.
int conformBuild(const QString& currentTier)
{
    ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/tmp/s.jpg"));
    still.setOverlayText(QStringLiteral("Chef's Kitchen"), RenderFormat::horizontal16x9);
    still.colorLabel = ColorLabel::green;
    const ProjectPhoto second = ProjectPhoto::make(QStringLiteral("/tmp/s2.jpg"));
    const ClipUnit::KlingBRoll bRoll{QStringLiteral("/tmp/s.jpg"), BRollMove::pushIn, 5, false, 0.5};
    // Only the first still has a crop entry; the later builds pass an empty map.
    const ClipPromoter::VerticalCrops crops = {{still.id, {0.3, 0.7}}};
    const ClipPromoter::ClipLookup onlyK1 = [](const QString& key) -> std::optional<QString> {
        if (key == QStringLiteral("k1"))
            return QStringLiteral("/tmp/cached.mp4");
        return std::nullopt;
    };
    const ClipPromoter::ClipLookup everyKey = [](const QString&) -> std::optional<QString> {
        return QStringLiteral("/tmp/cached.mp4");
    };
    const ClipPromoter::ClipLookup noKey = [](const QString&) -> std::optional<QString> { return std::nullopt; };
    const ClipPromoter::BakeFunction bakeToFile = [](const ClipUnit&) -> std::optional<QString> {
        return QStringLiteral("/tmp/baked.mp4");
    };

    // One unit for each outcome: k1 is in the lookup and becomes a swap, k2 is a Studio unit whose
    // bake is declined and counts as bakeFailed, and k3 is the same b-roll under a key the lookup
    // does not know, so it counts as missing.
    const ClipPromoter::SwapBuild first = ClipPromoter::buildConformSwaps(
        {cfUnit("k1", still.id, bRoll), cfUnit("k2", second.id, ClipUnit::Studio{QStringLiteral("/tmp/s2.jpg"), false}),
         cfUnit("k3", still.id, bRoll)},
        {still, second}, crops, onlyK1, claimAsIs, bakeDeclined, QStringLiteral("pin-tier"));
    if (!check(first.swaps.size() == 1 && first.missing == 1 && first.bakeFailed == 1,
               QStringLiteral("conform build: cached-only money guard (1 built, 1 missing, 1 studio bake declined)")))
        return 1;
    // Indexing is allowed here because the check above has returned unless there is exactly one
    // swap.
    const ProjectPhoto aiClip = first.swaps[0].clip;
    if (!check(aiClip.fabricationTier == QStringLiteral("pin-tier"),
               QStringLiteral("P3d-C: conform stamps the AI clip's fabrication tier")))
        return 1;

    // The lookup finds nothing here, so the one expected swap can only come from the bake step.
    const ClipPromoter::SwapBuild baked = ClipPromoter::buildConformSwaps(
        {cfUnit("s1", still.id, ClipUnit::Studio{QStringLiteral("/tmp/s.jpg"), false})}, {still}, {}, noKey, claimAsIs,
        bakeToFile, currentTier);
    if (!check(baked.swaps.size() == 1 && baked.bakeFailed == 0 && studioProxyCarries(baked.swaps[0].clip, still),
               QStringLiteral("studio bake → proxy swap: no provenance, marked, captions + link carried")))
        return 1;
    if (!check(aiClipCarries(aiClip, still),
               QStringLiteral("conform carries provenance + captions + label + vertical crop seed + still link")))
        return 1;

    // The lookup answers every key, so an empty result cannot be blamed on a cache miss. What
    // should stop the swap is aiClip among the photos, whose sourceStillIDs the check above has
    // shown to name this still.
    const ClipPromoter::SwapBuild again = ClipPromoter::buildConformSwaps(
        {cfUnit("k1", still.id, bRoll)}, {still, aiClip}, {}, everyKey, claimAsIs, bakeDeclined, currentTier);
    if (!check(again.swaps.isEmpty() && again.already == 1,
               QStringLiteral("re-conform is idempotent: a still with a conformed clip is skipped")))
        return 1;
    return 0;
}

int walkthroughRouting()
{
    ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/tmp/clip.mp4"), MediaKind::video);
    clip.aiProvenance = QStringLiteral("kling");
    const ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/tmp/still.jpg"));
    // With the flag on, the media decides: a lone video gives false, while adding one still to the
    // same video gives true. The last case turns the flag off with a still present, where the
    // media alone would have allowed it.
    if (!check(!RenderJobFactory::walkthroughActive(true, {clip}),
               QStringLiteral("all-video cut never routes to the walkthrough (post-conform render fix)")))
        return 1;
    if (!check(RenderJobFactory::walkthroughActive(true, {still, clip}),
               QStringLiteral("a cut with stills left (Studio/unconformed) still walks through")))
        return 1;
    if (!check(!RenderJobFactory::walkthroughActive(false, {still}),
               QStringLiteral("engine off stays off regardless of media")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Promote
