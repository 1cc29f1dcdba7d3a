#pragma once

#include <QString>

// Whether a media file is shown landscape, from its headers alone. Anything that cannot be read
// counts as landscape, so unusual files land in the horizontal classes. Starts no scoped access:
// the caller passes a file it can read. Blocking; safe on any thread.
namespace MediaClassifier {

// The still as displayed (EXIF orientation applied) is at least as wide as tall.
bool photoIsLandscape(const QString& path);
// The first video track as displayed (rotation applied) is at least as wide as tall.
bool videoIsLandscape(const QString& path);

}  // namespace MediaClassifier
