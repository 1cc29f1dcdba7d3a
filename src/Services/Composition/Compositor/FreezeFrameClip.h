#pragma once

#include <QSize>
#include <QString>

#include <memory>

class MediaDrawnSource;

// One source frame held: the held tail of a composed clip, drawn in the film from a single
// picture of the source rather than written as a clip of its own and read back. The picture
// keeps the source's stored orientation and size, so the clip's own framing applies to it
// unchanged.
namespace FreezeFrameClip {

constexpr int kFrameRate = 30;

// Frames of a hold: its seconds on the 30 fps grid, rounded, at least one.
int frameCount(double seconds);

// The source's frame at `atSeconds` (the last frame at or before 0.02 s earlier), at
// `naturalSize` rounded to even pixels, for every frame of the hold. It is grabbed when the film
// prepares the hold and let go after its last frame; a frame that cannot be grabbed fails the
// hold's pictures, and so the film.
std::shared_ptr<const MediaDrawnSource> source(const QString& sourcePath, double atSeconds, QSize naturalSize);

}  // namespace FreezeFrameClip
