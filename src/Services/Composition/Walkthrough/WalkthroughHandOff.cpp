/*
 * Turns a job whose cut mixes walkthrough stills with videos or studio stills into one that holds
 * finished clips instead of the walkthrough stills. The rewrite walks the job's photos once, swaps
 * each lead still for its scene's clip, drops the partners and notes the former position of every
 * shot it keeps. Those positions then translate the intro and voice places to the shorter list.
 */
#include "Services/Composition/Walkthrough/WalkthroughHandOff.h"

#include "Services/VideoGenerator/MotionPromptBuilder.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// The scene's clip as a plain video shot, played whole for the scene's seconds.
RenderJob::Photo clipShot(const WalkthroughCut& cut, int unit)
{
    const QString path = cut.clips.value(unit);
    // The cut keeps no prompt for its clips, so one is put together from the clip's file name.
    const QString prompt = MotionPromptBuilder::cameraClauseForFileName(QFileInfo(path).fileName()) + u' ' +
                           MotionPromptBuilder::safeBase({});
    // The shot gets an id of its own, not that of the still it replaces.
    RenderJob::Photo shot = RenderJob::Photo::make(QUuid::createUuid(), path, MediaKind::video, prompt);
    const RenderJob::Photo& captioned = cut.overlayShot(unit);
    shot.overlayText = captioned.overlayText;
    shot.overlaySubtitle = captioned.overlaySubtitle;
    if (const auto reuse = cut.reuse.constFind(unit); reuse != cut.reuse.cend()) {
        shot.clip.verticalCropCenterX = reuse->startCenter;
        if (reuse->endCenter != reuse->startCenter)
            shot.clip.verticalCropEndX = reuse->endCenter;
    }
    shot.clip.trimStart = 0;
    shot.clip.trimLength = cut.unitSeconds.value(unit);
    shot.clipSeconds = cut.unitSeconds.value(unit);
    shot.bRollMove = BRollMove::pushIn;
    shot.useGenerator = false;
    shot.studioLocal = false;
    // The composited film must disclose the AI clip whatever the listing says of its stills.
    shot.aiGenerated = true;
    return shot;
}

}  // namespace

namespace WalkthroughHandOff {

bool needed(const RenderJob& job)
{
    return std::ranges::any_of(job.photos, [](const RenderJob::Photo& photo) {
        return photo.kind == MediaKind::video || (photo.kind == MediaKind::still && photo.studioLocal);
    });
}

RenderJob rewrite(const RenderJob& job, const WalkthroughCut& cut)
{
    QHash<int, int> unitLedBy;  // walkthrough still position → unit
    for (qsizetype k = 0; k < cut.scenes.leadIndex.size(); ++k)
        unitLedBy.insert(cut.scenes.leadIndex[k], int(k));

    QList<RenderJob::Photo> photos;
    QList<int> formerPosition;
    // Counts the walkthrough stills alone, in job order, because the lead indexes do the same.
    // Take photos A, video, B, C with leads 0 and 2: A and C become clips, B is dropped, and
    // formerPosition ends as 0, 1, 3.
    int still = 0;
    for (qsizetype i = 0; i < job.photos.size(); ++i) {
        const RenderJob::Photo& photo = job.photos[i];
        if (photo.kind == MediaKind::video || photo.studioLocal) {
            photos.append(photo);
            formerPosition.append(int(i));
            continue;
        }
        const auto unit = unitLedBy.constFind(still++);
        if (unit == unitLedBy.cend())
            continue;  // a pair's partner plays inside its lead's clip
        photos.append(clipShot(cut, unit.value()));
        formerPosition.append(int(i));
    }

    // The first shot that was at or after the former place, else the last one.
    const auto moved = [&](int former) {
        // With former positions 0, 1, 3, a place at the dropped 2 moves to index 2, the next shot
        // kept; a place at 5 also gets 2, the last one. An empty list gives 0.
        for (qsizetype n = 0; n < formerPosition.size(); ++n)
            if (formerPosition[n] >= former)
                return int(n);
        return std::max(int(photos.size()) - 1, 0);
    };
    RenderJob rewritten = job;
    rewritten.photos = photos;
    // This is a count of shots before the intro, not an index: with positions 0, 1, 3, an intro
    // after 3 shots now comes after 2.
    rewritten.introAfterShot =
        int(std::ranges::count_if(formerPosition, [&](int former) { return former < job.introAfterShot; }));
    if (job.voStartShot)
        rewritten.voStartShot = moved(*job.voStartShot);
    for (RenderJob::VOTrack& section : rewritten.voSections)
        section.startShot = moved(section.startShot);
    return rewritten;
}

}  // namespace WalkthroughHandOff
