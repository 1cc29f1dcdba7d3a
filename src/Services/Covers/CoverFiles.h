#pragma once

#include "Models/Listing/MediaTag.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/ThumbnailConfig.h"
#include "Platform/Files/FileError.h"
#include "Services/Composition/Job/CoverRequest.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <expected>
#include <optional>
#include <stop_token>

// The building blocks of covers on disk: a hero's small picture, one upright frame of a clip,
// the tag a listing's covers carry, and writing a cover with that tag stamped in. Blocking;
// run on a worker. Keeps no state.
namespace CoverFiles {

inline constexpr int candidatePixels = 1024;
inline constexpr double candidateQuality = 0.6;
// A requested frame may lie this far either side of the time asked for, in seconds.
inline constexpr double frameTolerance = 0.5;

// Whether a path may be handed to a decoder: absolute, and a regular file once links are followed.
bool readableHeroPath(const QString& path);

// The candidate of a stored hero, with its small JPEG; none when its picture cannot be read, or
// once `stop` asks while a clip's frame is read.
std::optional<CoverCandidate> candidate(const ThumbnailHero& hero, std::stop_token stop = {});

// The agent's photo as every cover draws it, the tab's preview and the written file alike: at
// most `agentPixels` on its long side and cut to the headshot square; null when it cannot be read.
inline constexpr int agentPixels = 800;
QImage agentPhoto(const QString& path);

// A candidate for a photo picked from outside the listing, with a fresh reference and no crop
// centre; none when the file is no readable image.
std::optional<CoverCandidate> importCandidate(const QString& path);

// One upright frame near `seconds` (negative times count as 0), fitted into maxPixel × maxPixel;
// a null image on any failure, and once `stop` asks.
QImage videoFrame(const QString& path, double seconds, int maxPixel, std::stop_token stop = {});

// The tag of the listing item the first candidate shows: none for an outside photo, an item
// without a tag, or a tag only suggested by the on-device classifier.
std::optional<MediaTag> coverTag(const std::optional<CoverCandidate>& first, const Project& project);

// The name of the temporary copy used while a tag is embedded.
QString taggingPath(const QString& coverPath);

// Writes the bytes atomically, then stamps the tag in (embedded, else in a sidecar). Fails only
// when the bytes cannot be written; no temporary copy is left behind either way.
std::expected<void, FileError> writeCover(const QByteArray& bytes, const QString& path,
                                          const std::optional<MediaTag>& tag);

}  // namespace CoverFiles
