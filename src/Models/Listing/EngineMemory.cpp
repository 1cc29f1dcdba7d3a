/*
 * Keeps one engine choice per lane as text in the user's settings and carries it between listings.
 * remember writes the user's pick, warmStart fills a lane that has none, and recall and seed read
 * the result through one shared test.
 */
#include "Models/Listing/EngineMemory.h"

#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"

#include <optional>

namespace {

const QString horizontalKey = QStringLiteral("lastEngineHorizontal");
const QString verticalKey = QStringLiteral("lastEngineVertical");

std::optional<QString> keyFor(RenderFormat format)
{
    switch (laneOf(format)) {
    case RenderFormatLane::horizontal:
        return horizontalKey;
    case RenderFormatLane::vertical:
        return verticalKey;
    // These lanes have no key, so remember stores nothing for them.
    case RenderFormatLane::ririv:
    case RenderFormatLane::ping:
        break;
    }
    return std::nullopt;
}

bool remembersAI(const QString& key, const Defaults& defaults)
{
    // A lane with nothing stored compares unequal to the AI text and so reads as not AI.
    return defaults.stringValue(key) == enumStored(MotionEngine::aiCinematic);
}

void adoptAI(const QString& key, bool laneUsesAI, Defaults& defaults)
{
    // Any stored text blocks the adoption, so an earlier pick of the other engine is kept.
    if (laneUsesAI && !defaults.stringValue(key))
        defaults.setString(key, enumStored(MotionEngine::aiCinematic));
}

}  // namespace

namespace EngineMemory {

MotionEngine recall(bool portrait, const Defaults& defaults)
{
    return remembersAI(portrait ? verticalKey : horizontalKey, defaults) ? MotionEngine::aiCinematic
                                                                         : MotionEngine::studioMotion;
}

void remember(MotionEngine engine, RenderFormat format, Defaults& defaults)
{
    if (const auto key = keyFor(format))
        defaults.setString(*key, enumStored(engine));
}

void warmStart(const QList<Project>& listings, Defaults& defaults)
{
    if (listings.isEmpty())
        return;
    const Project& newest = listings.first();
    // Each lane is judged alone: a listing with only its vertical flag set can fill only the
    // vertical key.
    adoptAI(horizontalKey, newest.walkthroughMode, defaults);
    adoptAI(verticalKey, newest.verticalWalkthrough, defaults);
}

void seed(Project& listing, const Defaults& defaults)
{
    if (remembersAI(horizontalKey, defaults))
        listing.walkthroughMode = true;
    if (remembersAI(verticalKey, defaults))
        listing.verticalWalkthrough = true;
}

}  // namespace EngineMemory
