#pragma once

#include "Platform/Files/FileError.h"
#include "Platform/Media/MediaError.h"

#include <QImage>
#include <QString>

#include <expected>
#include <stop_token>

// Media the self-tests draw for themselves, so that they exist on every machine and their
// content is known exactly: numbered stills, a logo, a clip with a moving square on a colour
// ramp, and a probe of a picture's redness. Each writer replaces the file it is given.
namespace SampleMedia {

// A 2400 × 1600 JPEG: a vertical gradient whose colours follow `index`, the label as a title
// card in the middle.
std::expected<void, FileError> writePhoto(const QString& label, int index, const QString& path);

// A 400 × 400 PNG on transparency: a white ring around "SR".
std::expected<void, FileError> writeLogo(const QString& path);

// A silent 1280 × 720 H.264 clip at 30 frames per second, seconds × 30 frames (truncated):
// frame i of n is coloured from bluish (first) to reddish (last), with a white 120-pixel square
// 6 pixels further right each frame, wrapping before it leaves the frame.
std::expected<void, MediaError> synthesizeVideo(const QString& path, double seconds, std::stop_token stop = {});

// The picture's mean red level, 0…1, measured on its reduction to at most 32 × 32 (each side
// limited on its own).
double meanRed(const QImage& image);

}  // namespace SampleMedia
