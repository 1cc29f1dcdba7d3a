#pragma once

#include "Models/Presets/RirivStyle.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderPipelineError.h"
#include "Services/Composition/Ririv/RirivFrames.h"
#include "Services/Composition/Ririv/RirivStillCrops.h"

#include <QImage>
#include <QList>
#include <QRectF>

#include <expected>
#include <functional>
#include <memory>
#include <stop_token>

// Where the frames of a beat-cut film's stills fall, found for several stills at once. Only a
// still's header and a small copy for finding its regions are read here; the crops themselves
// are cut when the film draws them.
namespace RirivStills {

// Salient regions of a picture, best first, in unit coordinates (origin top-left): at most `max`.
using RegionFinder = std::function<QList<QRectF>(const QImage& image, int max)>;

// Stills are cut from a decode this long at most, their crops at most this high (times the
// render scale when above 1).
inline constexpr int kStillPixels = 6500;
inline constexpr int kCropHeight = 2400;

struct Still {
    std::shared_ptr<RirivStillCrops> crops;
    QList<RirivFrames::Cut> cuts;
};

// The stills of `photos` (the job's stills, in order), each with its frames' cuts for a film of
// `targetAspect`. Fails with the file name of the first still, in order, that cannot be read.
// An empty finder finds no regions.
std::expected<QList<Still>, RenderPipelineError> cut(const QList<RenderJob::Photo>& photos, const RirivStyle& style,
                                                     double targetAspect, int cropHeight, const RegionFinder& regions,
                                                     std::stop_token stop = {});

}  // namespace RirivStills
