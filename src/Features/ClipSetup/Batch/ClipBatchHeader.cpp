/*
 * Supplies the texts, choices and gates behind the header as free functions that keep no state, so
 * each answer follows from its arguments alone. Only setAllEngines writes: it changes the project
 * it is handed in place, and the count it returns lets the caller skip a rebuild when nothing
 * changed.
 */
#include "Features/ClipSetup/Batch/ClipBatchHeader.h"

#include "Models/Listing/Project.h"

namespace ClipBatchHeader {

std::array<TierSegment, 3> tierSegments()
{
    return {{{KlingQuality::standard, QStringLiteral("Standard · 720p")},
             {KlingQuality::pro, QStringLiteral("Pro · 1080p")},
             {KlingQuality::ultra4K, QStringLiteral("Ultra · 4K")}}};
}

QString laneEngineLine(RenderFormat format, MotionEngine engine)
{
    const QString lane = format == RenderFormat::horizontal16x9 ? QStringLiteral("Cinema") : QStringLiteral("Reel");
    const QString name =
        engine == MotionEngine::aiCinematic ? QStringLiteral("AI Cinematic (Kling)") : QStringLiteral("Zivado Veziva");
    return lane + QStringLiteral(" · ") + name;
}

int setAllEngines(Project& project, MotionEngine engine)
{
    int changed = 0;
    for (ProjectPhoto& photo : project.photos) {
        if (photo.kind == MediaKind::video)
            continue;
        // A still that no lane includes keeps its engine and is not counted.
        bool inSomeLane = false;
        for (const RenderFormat lane : Project::allLaneFormats)
            inSomeLane = inSomeLane || project.isIncluded(photo.id, lane);
        // A still already on the engine is not counted either, so repeating the same call answers
        // 0.
        if (!inSomeLane || photo.clipEngine == engine)
            continue;
        photo.clipEngine = engine;
        ++changed;
    }
    return changed;
}

ReadyCount readyCount(int ready, int total)
{
    // An empty cut is not ready: 0 of 0 gives "0/0 ready" with allReady false, while 3 of 3 gives
    // true.
    return {QStringLiteral("%1/%2 ready").arg(ready).arg(total), total > 0 && ready >= total};
}

KeychainStore::Provider badgeProvider(bool cutHasAI)
{
    return cutHasAI ? KeychainStore::Provider::fal : KeychainStore::Provider::anthropic;
}

bool canPlan(bool cameraMovesOn, bool languageModelOn, bool languageModelKeyStored, bool planning)
{
    return cameraMovesOn && languageModelOn && languageModelKeyStored && !planning;
}

}  // namespace ClipBatchHeader
