/*
 * Copies a language model's answers into the project's photos, matching each answer to its photo
 * by ID and skipping those the project does not hold. Numbers pass through the two held… helpers
 * before they are stored, so a non-finite or out-of-range value never reaches a photo. Both apply
 * functions overwrite earlier settings and return how many answers were written. spendEntry()
 * builds the cost record separately and stores nothing.
 */
#include "Features/ClipSetup/Batch/ClipPlanWriter.h"

#include "Models/Listing/Project.h"

#include <algorithm>
#include <cmath>

namespace ClipPlanWriter {

namespace {

// The finite test comes first because std::clamp would hand a NaN straight back. 40 becomes 15 and
// 1 becomes 3, while an infinite length becomes the standard length, not 15.
double heldSeconds(double seconds)
{
    return std::isfinite(seconds) ? std::clamp(seconds, shortestSeconds, longestSeconds)
                                  : ClaudeCinematicPlanner::standardSeconds;
}

double heldSubject(double subjectX)
{
    return std::isfinite(subjectX) ? std::clamp(subjectX, 0.0, 1.0) : 0.5;
}

}  // namespace

MotionStyle motionStyle(CameraMovePreset preset)
{
    switch (preset) {
    case CameraMovePreset::staticHold: return MotionStyle::staticAmbient;
    case CameraMovePreset::pushIn: return MotionStyle::pushIn;
    case CameraMovePreset::pullBack: return MotionStyle::pullBack;
    case CameraMovePreset::panRight: return MotionStyle::panRight;
    case CameraMovePreset::panLeft: return MotionStyle::panLeft;
    case CameraMovePreset::rise: return MotionStyle::tiltUp;
    case CameraMovePreset::drop: return MotionStyle::tiltDown;
    case CameraMovePreset::establishSettle: return MotionStyle::auto_;
    }
    return MotionStyle::auto_;
}

int applyCinematicPlan(Project& project, const QList<ClaudeCinematicPlanner::ClipChoice>& plan)
{
    int written = 0;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const ClaudeCinematicPlanner::ClipChoice& choice = plan[i];
        ProjectPhoto* photo = project.photo(choice.photoID);
        if (!photo)
            continue;
        std::optional<QUuid> partner;
        // The last choice has nothing after it, so its wish to pair is dropped.
        if (choice.pairWithNext && i + 1 < plan.size()) {
            const QUuid next = plan[i + 1].photoID;
            if (next != choice.photoID && project.photo(next))
                partner = next;
        }
        // Written even when empty, so a pairing left from before is cleared.
        photo->pairedWithID = partner;
        photo->bRollMove = choice.move;
        photo->clipSeconds = heldSeconds(choice.seconds);
        ++written;
    }
    return written;
}

int applyMoveSuggestions(Project& project, const QList<ClaudeReframer::MoveSuggestion>& suggestions,
                         RenderFormat format, MotionEnergy horizontalEnergy, MotionEnergy verticalEnergy)
{
    int written = 0;
    for (const ClaudeReframer::MoveSuggestion& suggestion : suggestions) {
        ProjectPhoto* photo = project.photo(suggestion.photoID);
        if (!photo)
            continue;
        const double subject = heldSubject(suggestion.subjectX);
        photo->horizontalMove = CameraMovePresets::move(suggestion.preset, subject, horizontalEnergy);
        photo->verticalMove = CameraMovePresets::move(suggestion.preset, subject, verticalEnergy);
        photo->motionStyle = motionStyle(suggestion.preset);
        // The 16:9 cut leaves the stored vertical crop as it was.
        if (format != RenderFormat::horizontal16x9)
            photo->clip.verticalCropCenterX = subject;
        ++written;
    }
    return written;
}

SpendEntry spendEntry(const Project& asAsked, bool cinematic, const QDateTime& now)
{
    SpendEntry entry;
    // A fresh ID on each call: calling twice for one plan gives two separate entries.
    entry.id = QUuid::createUuid();
    entry.projectID = asAsked.id;
    entry.listingName = asAsked.name;
    entry.provider = SpendProvider::anthropic;
    entry.detail = cinematic ? QStringLiteral("Cinematic plan") : QStringLiteral("Camera moves");
    entry.amountUSD = planPriceUSD;
    entry.date = now;
    entry.isEstimate = true;
    return entry;
}

}  // namespace ClipPlanWriter
