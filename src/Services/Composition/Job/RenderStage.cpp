/*
 * Translates a stage reported by a renderer into words and a progress share. The coordinator and
 * the draft preview word the same kinds differently, and only the coordinator's side has a
 * fraction. Each method reads just the fields its kind fills and keeps no state, so a stage can be
 * translated on its own, whatever came before it.
 */
#include "Services/Composition/Job/RenderStage.h"

#include <algorithm>
#include <cmath>

QString RenderStage::coordinatorText() const
{
    switch (kind) {
    case Kind::preparingImages:
        return QStringLiteral("Loading photos…");
    case Kind::generatingClips:
        return QStringLiteral("Generating AI clips (%1/%2)…").arg(completed).arg(total);
    case Kind::compositing:
        return QStringLiteral("Compositing clips…");
    case Kind::mixingAudio:
        return QStringLiteral("Adding music…");
    case Kind::renderingVideo:
        return QStringLiteral("Rendering video…");
    case Kind::done:
        return QStringLiteral("Done");
    case Kind::cleanCopyFailed:
        return QStringLiteral("Done, but the clean copy failed: %1").arg(failure);
    case Kind::musicLeftOut:
        return QStringLiteral("Done. %1").arg(failure);
    }
    return QString();
}

double RenderStage::coordinatorFraction() const
{
    switch (kind) {
    case Kind::preparingImages:
        return 0.02;
    case Kind::generatingClips:
        // Clip generation covers 0.05 to 0.70: 3 of 4 clips give 0.05 + 0.65 * 3 / 4 = 0.5375. The
        // product is a double before the division, so no integer division drops the part, and a
        // total of 0 divides by 1.
        return 0.05 + 0.65 * completed / std::max(total, 1);
    case Kind::compositing:
        // The composition writes every frame of the film: its share of them fills what is left
        // before done, which alone is the whole.
        return 0.8 + 0.19 * (std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0);
    case Kind::mixingAudio:
        return 0.95;
    case Kind::renderingVideo:
        return 0.9 * fraction;
    case Kind::done:
    // Both notices follow a finished film, so they count as complete as well.
    case Kind::cleanCopyFailed:
    case Kind::musicLeftOut:
        return 1.0;
    }
    return 0;
}

QString RenderStage::draftText() const
{
    switch (kind) {
    case Kind::preparingImages:
        return QStringLiteral("Preparing draft…");
    case Kind::generatingClips:
        return QStringLiteral("Loading clips %1/%2…").arg(completed).arg(total);
    case Kind::compositing:
        return QStringLiteral("Compositing draft…");
    case Kind::mixingAudio:
        return QStringLiteral("Mixing audio…");
    // Truncated, not rounded: 0.999 shows 99%, and 100% appears only once the fraction reaches 1.
    case Kind::renderingVideo:
        // A fraction that is not a number shows 0 rather than a wild percentage.
        return QStringLiteral("Rendering draft… %1%").arg(std::isfinite(fraction) ? static_cast<int>(std::trunc(fraction * 100)) : 0);
    case Kind::done:
        return QStringLiteral("Finishing…");
    case Kind::cleanCopyFailed:
        return QStringLiteral("Draft done, but the clean copy failed: %1").arg(failure);
    case Kind::musicLeftOut:
        return QStringLiteral("Draft done. %1").arg(failure);
    }
    return QString();
}
