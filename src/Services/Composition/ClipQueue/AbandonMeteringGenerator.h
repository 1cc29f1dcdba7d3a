#pragma once

#include "Services/VideoGenerator/VideoGenerator.h"

#include <functional>
#include <memory>

// A generator that tells what a clip given up after its submission costs: the provider bills an
// accepted job whether or not anybody waits for its end, so a stopped or timed-out clip is paid
// for at its tier price. It answers exactly as the generator it wraps, whose provider and model
// it names, so cache keys do not change.
class AbandonMeteringGenerator final : public VideoGenerator {
public:
    // Told the tier price in US dollars of an abandoned clip; any thread.
    using Meter = std::function<void(double)>;

    AbandonMeteringGenerator(std::shared_ptr<const VideoGenerator> inner, Meter meter);

    std::unique_ptr<VideoGenerator> clone() const override;
    QString providerID() const override { return m_inner->providerID(); }
    QString modelVersion() const override { return m_inner->modelVersion(); }

    std::expected<QByteArray, VideoGeneratorError> generate(const ClipRequest& request,
                                                            std::stop_token stop) const override;

private:
    std::shared_ptr<const VideoGenerator> m_inner;
    Meter m_meter;
};
