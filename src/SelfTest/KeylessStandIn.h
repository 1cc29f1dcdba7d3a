#pragma once

#include "Services/VideoGenerator/VideoGenerator.h"

// A back end that stands in for another without a key: it carries that back end's provider and
// model, so the clips it made before are found in the cache under the same keys, and answers
// every new clip with a missing key, sending nothing anywhere.
class KeylessStandIn final : public VideoGenerator {
public:
    explicit KeylessStandIn(const VideoGenerator& identity)
        : m_providerID(identity.providerID()), m_modelVersion(identity.modelVersion())
    {
    }

    std::unique_ptr<VideoGenerator> clone() const override { return std::make_unique<KeylessStandIn>(*this); }
    QString providerID() const override { return m_providerID; }
    QString modelVersion() const override { return m_modelVersion; }

    std::expected<QByteArray, VideoGeneratorError> generate(const ClipRequest&, std::stop_token) const override
    {
        return std::unexpected(VideoGeneratorError::of(VideoGeneratorError::Kind::missingAPIKey));
    }

private:
    QString m_providerID;
    QString m_modelVersion;
};
