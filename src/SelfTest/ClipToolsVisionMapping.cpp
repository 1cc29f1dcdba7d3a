/*
 * Checks that vision identifiers map to the expected listing zones and that unrelated subjects map
 * to nothing, stopping at the first group that fails.
 */
#include "SelfTest/ClipToolsSections.h"

#include "SelfTest/SelfTestFrame.h"
#include "Support/VisionTagger.h"

namespace SelfTest::ClipTools {

namespace {

// Copies the zone out, so the answer doesn't depend on the mapping's lifetime. An unmapped
// identifier gives an empty optional, which is unequal to any zone text and so fails the
// comparisons below.
std::optional<QString> visionZone(const char* identifier)
{
    const auto mapping = VisionTagger::zoneForIdentifier(QString::fromLatin1(identifier));
    return mapping ? std::optional<QString>(mapping->zone) : std::nullopt;
}

}  // namespace

int visionIdentifierMapping()
{
    // These two are kept whole because finer fields are checked too: dining_room belongs to zone L
    // with sub LD, and bathroom is judged by its room text.
    const auto dining = VisionTagger::zoneForIdentifier(QStringLiteral("dining_room"));
    const auto bathroom = VisionTagger::zoneForIdentifier(QStringLiteral("bathroom"));
    if (visionZone("kitchen") != QStringLiteral("K") || visionZone("dining_room") != QStringLiteral("L") ||
        !dining || dining->sub != QStringLiteral("LD") || visionZone("bedroom") != QStringLiteral("S") ||
        !bathroom || bathroom->room != QStringLiteral("bathroom") || visionZone("swimming_pool") != QStringLiteral("O") ||
        visionZone("barn") != QStringLiteral("B") || visionZone("dock") != QStringLiteral("W") ||
        visionZone("mansion") != QStringLiteral("E"))
        return fail(QStringLiteral("vision mapping: listing subjects must hit their zones"));
    if (visionZone("giraffe") || visionZone("laptop"))
        return fail(QStringLiteral("vision mapping: non-listing subjects must map to nothing"));
    print(QStringLiteral("OK: vision tier mapping — subjects hit their zones, noise maps to nothing"));
    return 0;
}

}  // namespace SelfTest::ClipTools
