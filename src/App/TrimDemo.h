#pragma once

#include "Platform/MediaError.h"

#include <QString>

#include <expected>
#include <stop_token>

// "--demo-trim": the trim sheet on a generated clip in a throw-away listing, with no store,
// ledger or render coordinator, so nothing of it is ever saved.
namespace TrimDemo {


// "<temporary folder>/trimdemo/clip.mp4"; empty when the private temporary folder cannot be made.
QString sampleClipPath();

// Writes a synthetic clip of `seconds` to `path`: a disc crossing the frame and the running
// second in large type, so trims and speed changes show at a glance.
std::expected<void, MediaError> writeSampleClip(const QString& path, double seconds, std::stop_token stop = {});

}  // namespace TrimDemo
