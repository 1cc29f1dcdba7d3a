#pragma once

#include "Models/Listing/TransitionStyle.h"
#include "Platform/Media/MediaMetadata.h"
#include "Services/Composition/Audio/FilmSound.h"
#include "Services/Composition/Compositor/ClipSource.h"
#include "Services/Composition/Compositor/CompositionPlan.h"
#include "Services/Composition/Compositor/CompositorError.h"
#include "Services/Composition/Compositor/OverlayMaterial.h"

#include <QList>
#include <QSize>
#include <QString>

#include <expected>
#include <functional>
#include <limits>
#include <optional>
#include <stop_token>
#include <vector>

// Turns an ordered list of prepared clips into one finished film: the clips alternate between
// two tracks, neighbours overlapping by the transition; each fills its slot (window, speed,
// extension, freeze tail) and the render area (framing); captions, spoken phrases, the floating
// intro and the seal are drawn over the picture; music and voice-over are mixed beside it. The
// clips' own sound is never used.
namespace ClipCompositor {

struct Request {
    QList<ClipSource> clips;  // in play order
    double crossfade = 0;     // seconds of overlap; ignored for cuts
    TransitionStyle transitionStyle = TransitionStyle::crossfade;
    QSize renderSize;
    FilmSound sound;
    double musicStart = 0;  // film seconds
    OverlayMaterial overlays;
    QList<ContainerTag> tags;  // the film's container tags, written with it
    // The finished film's size limit in mebibytes: a film whose length already tells it would
    // break the limit at the usual rate is encoded at a rate that keeps it. None: no limit.
    std::optional<double> fileSizeCapMB;
};

// The film's plan from the clips' facts (one per clip, in order), touching no file. Fails on the
// first clip, in order, without video or without footage after its in-point. When a clip is too
// short for the transitions on its sides, every transition is shortened so that no track ever
// holds two clips at once, and a line says so.
std::expected<CompositionPlan, CompositorError> plan(const Request& request, const QList<ClipFacts>& facts);

// The facts of each clip's files, read in clip order.
std::expected<QList<ClipFacts>, CompositorError> readFacts(const QList<ClipSource>& clips);

// The part of a clip a film uses: from its in-point to its out-point, in the clip's seconds.
struct ClipSpan {
    QString path;
    double inPoint = 0;
    double outPoint = std::numeric_limits<double>::infinity();  // infinite: to the clip's end

    bool operator==(const ClipSpan&) const = default;
};

// Why the part of the clip a film uses has no good picture to show, its pictures being damaged
// from the in-point past the out-point, or none when it has one (or fails otherwise, which the
// film then says). The earliest picture from the in-point is decoded to know it, so that a film
// is refused before its first frame rather than part way.
std::optional<QString> lostToDamage(const ClipSpan& span, std::stop_token stop = {});
// The same for each span of `starts`, in their order, looked at side by side so that a film
// waits for the slowest clip, not for their sum, as far as the readers that decode large clips
// stay within their share of the frame budget together. `pictureBytes`, the clips' decoded
// pictures' bytes in the same order, are probed where not given.
std::vector<std::optional<QString>> lostToDamage(const QList<ClipSpan>& starts, std::stop_token stop = {},
                                                 QList<qint64> pictureBytes = {});

// Told the share of the picture written, 0…1.
using Progress = std::function<void(double)>;

// What a film was written without.
struct Composed {
    std::optional<QString> musicLeftOut;  // the notice, when its music could not be read

    bool operator==(const Composed&) const = default;
};

// Writes the film at `outputPath` in one pass, picture, sound and tags together, replacing any
// file there only on success: after a failure or a stop nothing is left there. Held frames are
// drawn in the film, so nothing else is written on the way. A music track that cannot be read
// leaves the film without music and says so. A clip with no good picture at its in-point fails
// the film before its first frame, naming the clip and where it is damaged.
std::expected<Composed, CompositorError> compose(const Request& request, const QString& outputPath,
                                                 const Progress& progress = {}, std::stop_token stop = {});

}  // namespace ClipCompositor
