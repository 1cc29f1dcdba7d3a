#pragma once

#include "Services/VideoGenerator/VideoGenerator.h"

// A generator that needs no service: the start frame becomes a short, slow, centred push-in made
// on this machine. The self-tests use it so the whole AI clip path runs offline and free.
class StubVideoGenerator final : public VideoGenerator {
public:
    StubVideoGenerator(QString providerID, QString modelVersion)
        : m_providerID(std::move(providerID)), m_modelVersion(std::move(modelVersion))
    {
    }

    std::unique_ptr<VideoGenerator> clone() const override { return std::make_unique<StubVideoGenerator>(*this); }
    QString providerID() const override { return m_providerID; }
    QString modelVersion() const override { return m_modelVersion; }

    // Uses the start frame, the duration and the ratio; the prompt, end frame and seed are ignored.
    std::expected<QByteArray, VideoGeneratorError> generate(const ClipRequest& request,
                                                            std::stop_token stop) const override;

    // "width:height" as two numbers of pixels, or of an aspect (both below 100: 1280 on the long
    // side), else 1280 × 720.
    static QSize frameSize(const QString& ratio);

private:
    QString m_providerID;
    QString m_modelVersion;
};
