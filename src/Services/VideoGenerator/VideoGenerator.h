#pragma once

#include <QString>

// An image-to-video back end. Its provider and model version are part of every AI clip's cache
// key, so a clip made by one model is never mistaken for another's.
class VideoGenerator {
public:
    virtual ~VideoGenerator() = default;

    virtual QString providerID() const = 0;
    virtual QString modelVersion() const = 0;
};
