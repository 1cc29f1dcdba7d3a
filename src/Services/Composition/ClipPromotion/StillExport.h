#pragma once

#include "Models/Listing/MediaTag.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Services/Composition/ClipPromotion/PromotionOutcome.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

// A listing's stills copied into a folder the user picked, named after the listing in master
// order, each shot tag stamped into its copy, with the disclosure note when any copy was
// captured from an AI clip. Plain work on the calling thread; the editor runs it on a worker.
namespace ClipPromoter {

// One still to copy: where it is, the name it gets, the tag stamped into the copy, and whether
// it came from an AI clip.
struct StillCopy {
    QString source;
    QString name;
    std::optional<MediaTag> tag;
    bool aiDerived = false;

    bool operator==(const StillCopy&) const = default;
};

struct StillCopyResult {
    int copied = 0;
    int missing = 0;  // stills whose copy failed; their numbers are not reused
    bool cancelled = false;
    bool noteFailed = false;  // the disclosure note was due and could not be written

    bool operator==(const StillCopyResult&) const = default;
};

using StillProgress = std::function<void(int done, int total)>;

// The copies, in order: videos are passed over, every still gets the next number. A tag that
// the on-device classifier guessed is neither named nor stamped. Names never leave the folder.
QList<StillCopy> planStills(const QList<ProjectPhoto>& photos, const QString& listingName);

// Copies into the folder, each file atomically; a failed copy is counted and the next goes on.
// A stop ends before the next file; the note still follows the AI-derived stills already out.
StillCopyResult copyStills(const QList<StillCopy>& copies, const QString& listingName, const QString& folder,
                           std::stop_token stop = {}, const StillProgress& progress = {});

// How many of the copies would replace a file already in the folder.
int existingStills(const QList<StillCopy>& copies, const QString& folder);

// Both steps at once: `promoted` counts the stills written, `missing` the failed ones.
Outcome exportStills(const QList<ProjectPhoto>& photos, const QString& listingName, const QString& folder);

}  // namespace ClipPromoter
