#pragma once

#include "Services/Composition/Job/RenderJob.h"

#include <QString>
#include <QStringList>

#include <optional>

// Which texts a beat-cut film slams over its frames and which one its closing card ends on.
namespace RirivHitList {

// The listing's own hits when it has any list of them (trimmed, blanks dropped, nothing added,
// even when none remain); otherwise hits composed from its facts and its shots' overlay texts,
// ending with the call to action.
QStringList captionHits(const RenderJob& job);

struct Split {
    QStringList hits;                     // slammed over frames, in order
    std::optional<QString> callToAction;  // the closing card's second line

    bool operator==(const Split&) const = default;
};

// The list capped to the style's number of hits, its last text taken off as the call to action.
Split split(const QStringList& texts, qint64 maxHits);

}  // namespace RirivHitList
