#pragma once

#include "Models/Listing/KlingQuality.h"
#include "Services/VideoGenerator/VideoGenerator.h"

// The image-to-video back end of a draft: it names the same provider and model as a real render
// at the tier, so a draft finds the clips that render made, but it never generates one. A clip
// gone from the cache fails the draft instead of being bought unrecorded.
class CachedClipsOnly final : public VideoGenerator {
public:
    explicit CachedClipsOnly(KlingQuality quality) : m_quality(quality) {}

    std::unique_ptr<VideoGenerator> clone() const override { return std::make_unique<CachedClipsOnly>(*this); }
    QString providerID() const override;
    QString modelVersion() const override;
    std::expected<QByteArray, VideoGeneratorError> generate(const ClipRequest& request, std::stop_token stop) const override;

private:
    KlingQuality m_quality;
};
