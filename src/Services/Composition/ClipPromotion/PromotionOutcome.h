#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace ClipPromoter {

// The counts of a clip export, a still export or a promotion into a derived listing. Nothing of
// these operations throws: every failed file step and every clip not rendered yet is a count.
struct Outcome {
    int promoted = 0;       // files copied into the folder, or clips into the derived listing
    int carriedVideos = 0;  // promotion only: the cut's own video clips carried along
    int missing = 0;        // not rendered yet, or a copy that failed
    int skippedStudio = 0;  // locally drawn shots, which render live and are never exported
    std::optional<QUuid> projectID;  // the derived listing, when one was made
    QString projectName;
    // The disclosure note was due but could not be written: the export must not read as a
    // plain success, since the files went out without their disclosure.
    bool noteFailed = false;

    // The one-line report, segments joined by " · ".
    QString summary() const;

    bool operator==(const Outcome&) const = default;
};

}  // namespace ClipPromoter
