#pragma once

#include "Models/Listing/TrimPreview.h"
#include "Platform/Media/MediaComposition.h"
#include "Services/Composition/MediaTools/ClipReverser.h"

#include <expected>
#include <optional>
#include <stop_token>

class ReverseBakeCache;

// The edited item the trim window plays: one video track into which stretches of the source clip
// (or of its reversed copy) are laid one after another, each retimed to the length the edit
// gives it, so that every instant shows what the time mapping says and the item lasts as long as
// the edit. Built on a worker; the result is a plain value.
namespace TrimPreviewComposition {

struct PreviewError {
    enum class Kind { noVideoTrack, readFailed, reverseFailed, cancelled };
    Kind kind = Kind::noVideoTrack;
    QString detail;                      // readFailed: the reason
    ClipReverser::ReverseError reverse;  // reverseFailed: the reverser's own error

    QString description() const;
    bool operator==(const PreviewError&) const = default;
};

struct Item {
    MediaComposition composition;
    QString sourcePath;
    // The reversed copy the track plays from, when any, and the source time of its frame at 0:
    // a frame at r of the copy is the source frame at reversedOrigin − r.
    QString reversedPath;
    double reversedOrigin = 0;

    double durationSeconds() const;
    // The file and its own time shown at `seconds` of the item; none past the end or in a gap.
    struct Picked {
        QString path;
        double seconds = 0;
        bool reversed = false;
    };
    std::optional<Picked> at(double seconds) const;
    // The source time of a frame at `seconds` of `path` (a frame of the reversed copy mirrored).
    double sourceSeconds(const QString& path, double seconds) const;
};

std::expected<Item, PreviewError> make(const TrimPreview::Spec& spec, ReverseBakeCache& cache, std::stop_token stop = {});

}  // namespace TrimPreviewComposition
