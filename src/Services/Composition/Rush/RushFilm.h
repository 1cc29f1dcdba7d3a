#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Models/Presets/RirivStyle.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"
#include "Services/Composition/Compositor/ClipSource.h"
#include "Services/Composition/Compositor/OverlayMaterial.h"
#include "Services/Composition/Job/FilmRender.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Rush/RushMath.h"

#include <QList>
#include <QSize>
#include <QString>

#include <optional>
#include <stop_token>

// The fast-cut mode of the Ririv lane, made from the listing's own video clips: each clip fills
// a whole number of beats, crawling in slow motion and whipping forward for one beat, at its end
// and at its start in turn, and the film closes on the Ririv sting card. A job without a clip
// that can be played that way gets the Ririv film instead.
namespace RushFilm {

struct Plan {
    QSize renderSize;
    RirivStyle style;  // as used: its values held to their ranges
    double beat = 0.5;
    std::optional<double> analysedBeat;  // none: the music gave no tempo, or there is none
    QList<int> clips;                    // of each planned clip, its place among the job's clips
    QList<RushMath::Plan> plans;
    bool hook = false;
    QList<ClipSource> sources;  // the hook, then one per plan; the sting is added when written
};

// The clips' timing from their lengths in seconds (one per video clip of the job, in order) and
// the music's analysis. A clip marked in `lost` (its pictures damaged where its window starts)
// is left out as one too short is. No plan at all when nothing can be planned.
Plan plan(const RenderJob& job, RenderFormat format, const QList<double>& clipSeconds,
          const std::optional<BeatAnalyzer::Analysis>& analysis, const QList<bool>& lost = {});

// What the film draws over its clips: nothing but its scene-caption style, unless a clip it
// shows was made by a generator; such a film discloses that, as every film does.
OverlayMaterial overlays(const RenderJob& job, const Plan& plan);

// The hidden sting clip: ".rush-sting-<16x9|4x5|9x16>-branded-<UUID>.mp4".
QString stingClipName(RenderFormat format);

// The film alone (never a clean copy), or the Ririv film when no clip can be planned.
FilmRender::Result render(const RenderJob& job, RenderFormat format, const FilmRender::Progress& progress,
                          std::stop_token stop = {});

}  // namespace RushFilm
