/*
 * Passes each request to a wrapped generator and returns its answer unaltered, reporting a price
 * on the way when the error says a submission was abandoned.
 */
#include "Services/Composition/ClipQueue/AbandonMeteringGenerator.h"

#include "Services/Composition/ClipPlanning/ClipMetering.h"

AbandonMeteringGenerator::AbandonMeteringGenerator(std::shared_ptr<const VideoGenerator> inner, Meter meter)
    : m_inner(std::move(inner)), m_meter(std::move(meter))
{
}

std::unique_ptr<VideoGenerator> AbandonMeteringGenerator::clone() const
{
    return std::make_unique<AbandonMeteringGenerator>(std::shared_ptr<const VideoGenerator>(m_inner->clone()),
                                                      m_meter);
}

std::expected<QByteArray, VideoGeneratorError> AbandonMeteringGenerator::generate(const ClipRequest& request,
                                                                                  std::stop_token stop) const
{
    auto bytes = m_inner->generate(request, stop);
    // A clip that succeeds or fails otherwise reports nothing here. The meter is tested because
    // calling an empty std::function throws.
    if (!bytes && bytes.error().isAbandonedSubmission() && m_meter)
        m_meter(ClipMetering::price(request.duration));
    return bytes;
}
