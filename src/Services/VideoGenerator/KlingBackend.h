#pragma once

#include "Services/VideoGenerator/VideoGenerator.h"

#include <memory>

// The image-to-video back end the application renders with: the user's saved key, read from the
// keyring, and the quality tier chosen now. Reads the keyring, so call it on a worker.
namespace KlingBackend {

// None while the provider is switched off or no key is saved.
std::unique_ptr<VideoGenerator> liveGenerator();

}  // namespace KlingBackend
