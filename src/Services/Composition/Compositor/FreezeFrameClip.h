#pragma once

#include "Services/Composition/Compositor/CompositorError.h"

#include <QSize>
#include <QString>

#include <expected>
#include <stop_token>

// A still clip that holds one source frame: the held tail of a composed clip. The picture keeps
// the source's stored orientation and size, so the clip's own framing applies to it unchanged.
namespace FreezeFrameClip {

constexpr int kFrameRate = 30;

// Frames of a hold: its seconds on the 30 fps grid, rounded, at least one.
int frameCount(double seconds);

// Writes `path` as `frameCount(seconds)` frames of the source's frame at `atSeconds` (the last
// frame at or before 0.02 s earlier), at `naturalSize` rounded to even pixels. An existing file
// is replaced on success only.
std::expected<void, CompositorError> write(const QString& sourcePath, double atSeconds, QSize naturalSize,
                                           double seconds, const QString& path, std::stop_token stop = {});

}  // namespace FreezeFrameClip
