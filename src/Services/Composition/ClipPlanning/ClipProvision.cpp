#include "Services/Composition/ClipPlanning/ClipProvision.h"

namespace {

RenderPipelineError notYet() { return RenderPipelineError::failed(QStringLiteral("AI clips are not available yet.")); }

}  // namespace

namespace ClipProvision {

std::expected<ClipPlan, RenderPipelineError> clipPlan(const RenderJob::Photo&, double, RenderFormat,
                                                      const VideoGenerator&)
{
    return std::unexpected(notYet());
}

Result provideClip(const ClipPlan&, const VideoGenerator&, const ClipCache&, const Meter&, std::stop_token,
                   ClipGenerationRegistry&)
{
    return std::unexpected(notYet());
}

Result provideBRollClip(const QString&, BRollMove, int, bool, double, const VideoGenerator&, const ClipCache&,
                        const Meter&, std::stop_token, ClipGenerationRegistry&)
{
    return std::unexpected(notYet());
}

Result provideWalkthroughClip(const QString&, const QString&, int, bool, double, double, const VideoGenerator&,
                              const ClipCache&, const Meter&, std::stop_token, ClipGenerationRegistry&)
{
    return std::unexpected(notYet());
}

Result generate(const ClipUnit&, const VideoGenerator&, const ClipCache&, bool, const Meter&, std::stop_token,
                ClipGenerationRegistry&)
{
    return std::unexpected(notYet());
}

}  // namespace ClipProvision
