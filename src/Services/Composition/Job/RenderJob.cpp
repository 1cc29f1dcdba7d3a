/*
 * Builds a job's photos from listing items and answers what the renderer asks of them: whether a
 * clip is retimed, how long it stays on screen and how large the frame is. fromItem goes through
 * ofItem, which goes through make, each adding fields to the last one's result. The clip questions
 * are left to ShotRules, ClipTiming and SpeedMath, so the rules are not repeated here.
 */
#include "Services/Composition/Job/RenderJob.h"

#include "Models/Listing/ClipTiming.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Models/Listing/ShotRules.h"
#include "Models/Listing/SpeedMath.h"
#include "Services/VideoGenerator/MotionPromptBuilder.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

RenderJob::Photo RenderJob::Photo::make(const QUuid& id, const QString& path, MediaKind kind, const QString& prompt)
{
    // Fields not set here keep their defaults.
    Photo photo;
    photo.id = id;
    photo.path = path;
    photo.kind = kind;
    photo.prompt = prompt;
    return photo;
}

RenderJob::Photo RenderJob::Photo::ofItem(const ProjectPhoto& item, const QUuid& id)
{
    Photo photo = make(id, item.path, item.kind,
                       MotionPromptBuilder::fullPrompt(item.motionStyle, item.customMotionPrompt,
                                                       QFileInfo(item.path).fileName(), item.livingElements));
    photo.clip = item.clip;
    photo.aiGenerated = item.aiProvenance.has_value();
    return photo;
}

RenderJob::Photo RenderJob::Photo::fromItem(const ProjectPhoto& item, RenderFormat format)
{
    const bool horizontal = format == RenderFormat::horizontal16x9;
    // A fresh id each time, so two photos made from one item stay distinct.
    Photo photo = ofItem(item, QUuid::createUuid());
    photo.overlayText = horizontal ? item.horizontalOverlayText : item.verticalOverlayText;
    photo.overlaySubtitle = horizontal ? item.horizontalOverlaySubtitle : item.verticalOverlaySubtitle;
    // A preview shows the still the way the vertical lane moves it, whatever the format asked.
    photo.cameraMove = item.resolvedMove(RenderFormat::vertical9x16);
    return photo;
}

bool RenderJob::Photo::hasActiveSections() const { return ShotRules::hasActiveSections(clip.speedSections); }

bool RenderJob::Photo::isTimeRemapped() const { return ShotRules::isTimeRemapped(clip); }

bool RenderJob::Photo::hasClipEffects() const { return ShotRules::hasClipEffects(clip); }

double RenderJob::Photo::onScreenSeconds(double window) const
{
    // The window is in source seconds from the trim start: a start of 2 and a window of 5 end at
    // 7.
    const double windowEnd = clip.trimStart + window;
    if (!hasActiveSections())
        return ClipTiming::onScreen(clip.trimStart, windowEnd, clip.speedRamp, clip.playbackSpeed, clip.freezeSec);
    double total = 0;
    // The early return above guards this dereference: sections are read only once they are known
    // to be active.
    for (const SpeedMath::Piece& piece : SpeedMath::pieces(clip.trimStart, windowEnd, *clip.speedSections))
        total += piece.onScreen;
    // The freeze is added once, after the pieces, and a negative one is ignored.
    if (clip.freezeSec && *clip.freezeSec >= 0)
        total += *clip.freezeSec;
    return total;
}

bool RenderJob::showsAIMedia() const
{
    // A walkthrough counts as AI media by itself, whatever its photos say.
    return walkthrough || std::ranges::any_of(photos, [](const Photo& p) { return p.aiGenerated || p.useGenerator; });
}

QSize RenderJob::scaledSize(QSize base, double scale)
{
    // At exactly 1 the base passes through untouched, even with odd sides.
    if (scale == 1)
        return base;
    auto side = [scale](int length) {
        const auto n = static_cast<qint64>(std::floor(length * scale));
        // Sides are rounded down to even numbers, never below 2: 1350 at 0.5 gives 675, then 674.
        const qint64 even = n - n % 2;
        return even < 3 ? 2 : static_cast<int>(even);
    };
    return {side(base.width()), side(base.height())};
}

QSize RenderJob::baseSize(RenderFormat format)
{
    switch (format) {
    case RenderFormat::horizontal16x9:
        return {1920, 1080};
    case RenderFormat::portrait4x5:
        return {1080, 1350};
    case RenderFormat::vertical9x16:
    case RenderFormat::ririv9x16:
    case RenderFormat::ping9x16:
        return {1080, 1920};
    }
    // Reached only by a value outside the enum, which gets the vertical size.
    return {1080, 1920};
}
