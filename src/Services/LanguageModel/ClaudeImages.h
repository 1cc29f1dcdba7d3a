#pragma once

#include "Models/Listing/ProjectPhoto.h"
#include "Platform/FileRef.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stop_token>

// One picture prepared for the hosted language model, and the media item it shows.
struct ImageEntry {
    ProjectPhoto photo;
    QByteArray jpeg;

    bool operator==(const ImageEntry&) const = default;
};

// Small JPEGs of a listing's stills and video stills for the language model to look at.
// Blocking: decoding runs on the calling worker.
namespace ClaudeImages {

inline constexpr double jpegQuality = 0.6;
// How far from the time asked for a clip's still may be, in seconds, unless a client wants it
// looser.
inline constexpr double standardTolerance = 0.3;

// An upright thumbnail of a still (HEIC too) with its long side at most maxPixel, as JPEG at
// quality 0 to 1; none when the file cannot be read or encoded.
std::optional<QByteArray> downsampledJPEG(const QString& path, int maxPixel, double quality);

// A frame of a clip within `tolerance` seconds of the time asked for, upright and fitted into
// maxPixel × maxPixel, as JPEG at jpegQuality; none when there is no such frame or it cannot be
// encoded.
std::optional<QByteArray> frameJPEG(const QString& path, double seconds, int maxPixel, double tolerance);

// Where a clip is looked at: 0.7 s into its window, or 35 % of the way through a window of known
// length (at least 0.3 s in); never before the file's start.
double videoStillSeconds(const ProjectPhoto& photo);

// At most `max` items spread evenly over the list, one after the other, with access to the
// listing's folder held meanwhile; clips give one upright still each, taken within `tolerance`
// seconds of videoStillSeconds. Items that cannot be read are left out, so the result may be
// shorter. A stop ends the work with what is done.
QList<ImageEntry> prepare(const QList<ProjectPhoto>& photos, const std::optional<FileRef>& folderRef, int max,
                          int maxPixel, double tolerance, std::stop_token stop = {});

}  // namespace ClaudeImages
