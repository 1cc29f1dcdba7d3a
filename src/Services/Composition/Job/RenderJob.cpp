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
    photo.seed = item.seed;
    photo.verticalCropCenterX = item.verticalCropCenterX;
    photo.verticalCropEndX = item.verticalCropEndX;
    photo.trimStart = item.trimStart;
    photo.trimLength = item.trimLength;
    photo.speedRamp = item.speedRamp;
    photo.reversed = item.reversed;
    photo.playbackSpeed = item.playbackSpeed;
    photo.freezeSec = item.freezeSec;
    photo.rotationQuarterTurns = item.rotationQuarterTurns;
    photo.mirrored = item.mirrored;
    photo.extendMode = item.extendMode;
    photo.punchScale = item.punchScale;
    photo.punchCenterX = item.punchCenterX;
    photo.punchCenterY = item.punchCenterY;
    photo.whiteBalance = item.whiteBalance;
    photo.light = item.light;
    photo.lens = item.lens;
    photo.rampBlurAmount = item.rampBlurAmount;
    photo.speedSections = item.speedSections;
    photo.aiGenerated = item.aiProvenance.has_value();
    return photo;
}

RenderJob::Photo RenderJob::Photo::fromItem(const ProjectPhoto& item, RenderFormat format)
{
    const bool horizontal = format == RenderFormat::horizontal16x9;
    Photo photo = ofItem(item, QUuid::createUuid());
    photo.overlayText = horizontal ? item.horizontalOverlayText : item.verticalOverlayText;
    photo.overlaySubtitle = horizontal ? item.horizontalOverlaySubtitle : item.verticalOverlaySubtitle;
    // A preview shows the still the way the vertical lane moves it, whatever the format asked.
    photo.cameraMove = item.resolvedMove(RenderFormat::vertical9x16);
    return photo;
}

bool RenderJob::Photo::hasActiveSections() const { return ShotRules::hasActiveSections(speedSections); }

bool RenderJob::Photo::isTimeRemapped() const { return ShotRules::isTimeRemapped(*this); }

bool RenderJob::Photo::hasClipEffects() const { return ShotRules::hasClipEffects(*this); }

double RenderJob::Photo::onScreenSeconds(double window) const
{
    const double windowEnd = trimStart + window;
    if (!hasActiveSections())
        return ClipTiming::onScreen(trimStart, windowEnd, speedRamp, playbackSpeed, freezeSec);
    double total = 0;
    for (const SpeedMath::Piece& piece : SpeedMath::pieces(trimStart, windowEnd, *speedSections))
        total += piece.onScreen;
    if (freezeSec && *freezeSec >= 0)
        total += *freezeSec;
    return total;
}

bool RenderJob::showsAIMedia() const
{
    return walkthrough || std::ranges::any_of(photos, [](const Photo& p) { return p.aiGenerated || p.useGenerator; });
}

QSize RenderJob::scaledSize(QSize base, double scale)
{
    if (scale == 1)
        return base;
    auto side = [scale](int length) {
        const auto n = static_cast<qint64>(std::floor(length * scale));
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
    return {1080, 1920};
}
