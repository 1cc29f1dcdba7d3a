#pragma once

#include "Services/VideoGenerator/ClipRequest.h"
#include "Services/VideoGenerator/VideoGeneratorError.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <memory>
#include <stop_token>

// An image-to-video back end. Its provider and model version are part of every AI clip's cache
// key, so a clip made by one model is never mistaken for another's. Implementations hold only
// their configuration: one generator serves several clips at once from different workers.
class VideoGenerator {
public:
    virtual ~VideoGenerator() = default;

    // A generator of the same configuration. A clip's generation can outlive the render that
    // asked for it (others may be waiting for the same clip), so it works on its own copy.
    virtual std::unique_ptr<VideoGenerator> clone() const = 0;

    virtual QString providerID() const = 0;
    virtual QString modelVersion() const = 0;

    // Blocks (possibly for minutes) until the clip is finished; answers its MPEG-4 bytes.
    virtual std::expected<QByteArray, VideoGeneratorError> generate(const ClipRequest& request,
                                                                    std::stop_token stop) const = 0;
};
