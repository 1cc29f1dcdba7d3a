#pragma once

#include "Platform/Media/MediaError.h"

#include <QString>

#include <expected>
#include <stop_token>

// "--demo-trim": the trim sheet on a generated clip in a throw-away listing, with no store,
// ledger or render coordinator, so nothing of it is ever saved.
namespace TrimDemo {


// "<temporary folder>/trimdemo/clip.mp4"; empty when the private temporary folder cannot be made.
QString sampleClipPath();

// Writes the self-tests' sample clip of `seconds` to `path`: a square moving across a colour
// ramp, so trims, reversal and speed changes show at a glance.
std::expected<void, MediaError> writeSampleClip(const QString& path, double seconds, std::stop_token stop = {});

}  // namespace TrimDemo
