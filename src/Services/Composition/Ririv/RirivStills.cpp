/*
 * Plans the crops of several stills at once without cutting them yet. cut hands one cutOne job per
 * photo to an ordered queue and gathers the results, stopping at the first error it meets. cutOne
 * sizes the still from its header, lets the finder look at a small graded copy, and turns the
 * regions into cuts held by a RirivStillCrops for later drawing.
 */
#include "Services/Composition/Ririv/RirivStills.h"

#include "Platform/Stills/ImageFile.h"
#include "Platform/OrderedFrameQueue.h"
#include "Platform/Tasks.h"
#include "Services/Composition/Ririv/RirivGrading.h"

#include <QFileInfo>

#include <algorithm>

namespace RirivStills {

namespace {

// The region finders look no finer than this; the regions are fractions of the still.
constexpr int kRegionPixels = 1280;

using Made = std::expected<Still, RenderPipelineError>;

Made cutOne(const RenderJob::Photo& photo, const RirivStyle& style, double targetAspect, int cropHeight,
            const RegionFinder& finder)
{
    const auto failure = [&](const QString& reason) {
        return std::unexpected(RenderPipelineError::imageLoadFailed(QFileInfo(photo.path).fileName(), reason));
    };
    const auto header = ImageFile::readHeader(photo.path);
    if (!header)
        return failure(header.error().reason());
    if (header->pixelSize.isEmpty())
        return failure({});
    // Cuts are planned on the size the still will have once turned upright and bounded, known from
    // the header alone. The same size goes to RirivStillCrops, so plan and crops refer to one
    // picture.
    const QSize planned = ImageFile::boundedSize(header->orientedSize(), kStillPixels);

    QList<QRectF> regions;
    // With a frame limit of zero or below the small decode is skipped and the cuts are planned
    // with no regions.
    if (style.maxFramesPerPhoto > 0) {
        const auto small = ImageFile::load(photo.path, kRegionPixels);
        if (!small)
            return failure(small.error().reason());
        if (small->isNull())
            return failure({});
        // The finder sees the graded copy, so it judges the colours the film will show.
        if (finder)
            regions = finder(RirivGrading::graded(*small, style.grade), int(style.maxFramesPerPhoto));
    }
    Still still;
    still.cuts = RirivFrames::cuts(planned, regions, photo.clip.verticalCropCenterX, targetAspect,
                                   style.maxFramesPerPhoto, style.motion);
    still.crops = std::make_shared<RirivStillCrops>(photo.path, kStillPixels, planned, style.grade, still.cuts, cropHeight);
    return still;
}

}  // namespace

std::expected<QList<Still>, RenderPipelineError> cut(const QList<RenderJob::Photo>& photos, const RirivStyle& style,
                                                     double targetAspect, int cropHeight, const RegionFinder& regions,
                                                     std::stop_token stop)
{
    QList<Still> stills;
    // Each cut decodes its still whole first, up to twice the regions' size each way before
    // scaling: as many at once as the cores and the frame budget allow.
    const qint64 decodeBytes = qint64(2 * kRegionPixels) * (2 * kRegionPixels) * 4;
    // With 1280 region pixels, decodeBytes is 2560 × 2560 × 4 = 26,214,400 bytes a still.
    OrderedFrameQueue<Made> queue(photos.size(), std::min(Tasks::cores(), OrderedFrames::defaultWindow(decodeBytes)), stop);
    const auto jobFor = [&](qint64 i) {
        // The index is copied because jobFor's parameter ends with the call, while the job runs
        // later; the rest refers to cut's own arguments.
        return [&, i] { return cutOne(photos[i], style, targetAspect, cropHeight, regions); };
    };
    while (auto made = queue.next(jobFor)) {
        if (!*made)
            return std::unexpected(made->error());
        stills.append(std::move(**made));
    }
    // A stop can leave the list short, so it is reported as cancelled and not returned as a
    // result.
    if (stop.stop_requested())
        return std::unexpected(RenderPipelineError::cancelled());
    return stills;
}

}  // namespace RirivStills
