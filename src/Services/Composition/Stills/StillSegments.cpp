#include "Services/Composition/Stills/StillSegments.h"

#include "Models/Listing/CameraMovePreset.h"
#include "Platform/Stills/ImageFile.h"
#include "Platform/Tasks.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Depth/ParallaxFrameSource.h"
#include "Services/Composition/Job/FrameSourcePool.h"

#include <QFileInfo>

#include <algorithm>

namespace StillSegments {

namespace {
constexpr int kStillPixels = 2400;
// Readers of stills' headers at once: twenty photos' took 0.6 s one after another.
constexpr int kStillsOpenedAtOnce = 4;
}

std::expected<std::shared_ptr<const StillPicture>, RenderPipelineError> openStill(const QString& path)
{
    const auto header = ImageFile::readHeader(path);
    if (!header)
        return std::unexpected(RenderPipelineError::imageLoadFailed(QFileInfo(path).fileName(), header.error().reason()));
    if (header->pixelSize.isEmpty())
        return std::unexpected(RenderPipelineError::imageLoadFailed(QFileInfo(path).fileName(), {}));
    return std::make_shared<const StillPicture>(path, kStillPixels, header->pixelSize);
}

std::vector<OpenedStill> openStills(const QStringList& paths, std::stop_token stop)
{
    std::vector<OpenedStill> opened(size_t(paths.size()), std::unexpected(RenderPipelineError::cancelled()));
    {
        // A pool of its own: a film may be planned on a worker of the shared one.
        Tasks readers(kStillsOpenedAtOnce);
        for (qsizetype k = 0; k < paths.size(); ++k)
            readers.run([&opened, &paths, stop, k](std::stop_token) {
                if (!stop.stop_requested())
                    opened[size_t(k)] = openStill(paths[k]);
            });
        readers.waitForAll();
    }
    return opened;
}

CameraMove cameraMove(const RenderJob::Photo& photo, int index, MotionEnergy energy)
{
    if (photo.cameraMove)
        return *photo.cameraMove;
    const auto& rotation = CameraMovePresets::autoRotation;
    const CameraMovePreset preset = rotation[size_t(std::max(index, 0)) % rotation.size()];
    return CameraMovePresets::move(preset, photo.clip.verticalCropCenterX.value_or(0.5), energy);
}

RenderSegment shot(const RenderJob::Photo& photo, const std::shared_ptr<const StillPicture>& still, int index,
                   MotionEnergy energy, QSize renderSize, double duration)
{
    RenderSegment segment;
    segment.duration = duration;
    if (photo.parallax && photo.kind == MediaKind::still) {
        auto depth = ParallaxFrameSource::makeReleasable(photo, still, renderSize, duration);
        // The depth source draws its working copy when its first frame is due; the decoded
        // still can go until then, or until the camera move needs it, if ever.
        still->release();
        if (depth) {
            segment.frameSource = std::move(depth->frames);
            segment.releaseFrameSource = std::move(depth->release);
            return segment;
        }
    }
    segment.still = still;
    segment.cameraMove = cameraMove(photo, index, energy);
    return segment;
}

RenderSegment cardSegment(const BrandedCards::Spec& spec, QSizeF size, double duration)
{
    // A card's frame costs far less than encoding one, so two workers at a time keep up with a
    // card that draws its text each frame, and each instance holds several frame-sized layers; a
    // card that only lays its layers is drawn from one instance by every worker.
    constexpr int instances = 2;
    PooledFrameSource pooled = pooledFrameSource<BrandedCards::FrameSource>(
        [spec, size] { return std::make_unique<BrandedCards::FrameSource>(spec, size); }, instances);
    RenderSegment segment;
    segment.duration = duration;
    segment.frameSource = std::move(pooled.frames);
    segment.releaseFrameSource = std::move(pooled.release);
    return segment;
}

double outroHold(const BrandedCards::Spec& spec, double cardDuration)
{
    return spec.agents.isEmpty() ? cardDuration : std::max(cardDuration, 3.5);
}

KenBurnsVideoWriter plainWriter(QSize renderSize)
{
    KenBurnsVideoWriter writer;
    writer.renderSize = renderSize;
    writer.fps = 30;
    writer.captionStyle = CaptionStyle::lowerThird;
    return writer;
}

RenderPipelineError renderError(const KenBurnsVideoWriter::WriterError& error)
{
    using Kind = KenBurnsVideoWriter::WriterError::Kind;
    if (error.kind == Kind::cancelled)
        return RenderPipelineError::cancelled();
    if (error.kind == Kind::stillUnreadable)
        return RenderPipelineError::imageLoadFailed(error.message, error.reason);
    return RenderPipelineError::failed(error.description());
}

std::expected<void, RenderPipelineError> writeClip(RenderSegment segment, QSize renderSize, const QString& path,
                                                   std::stop_token stop)
{
    const RenderTimeline timeline({std::move(segment)}, 0, TransitionStyle::crossfade);
    if (auto written = plainWriter(renderSize).write(timeline, path, {}, stop); !written)
        return std::unexpected(renderError(written.error()));
    return {};
}

}  // namespace StillSegments
