#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Models/Presets/RirivStyle.h"
#include "Services/Composition/Audio/FilmSound.h"
#include "Services/Composition/Job/FilmRender.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"
#include "Services/Composition/Ririv/RirivStills.h"
#include "Services/Composition/Ririv/RirivTiming.h"

#include <QDir>
#include <QList>
#include <QSize>
#include <QString>

#include <expected>
#include <optional>
#include <stop_token>

// The beat-cut vertical film of the Ririv lane: several frames of every still cut to the beat of
// the music, the listing's hits slammed over chosen frames, an intro card or a one-beat teaser of
// the last frame first, the branded sting card last, all graded, grained and drawn in one pass;
// the music is written with the picture. Its only disclosure is the corner caption.
namespace RirivFilm {

// Everything decided before the first frame is drawn.
struct Plan {
    QSize renderSize;
    RirivStyle style;  // as used: its values held to their ranges
    RirivTiming::Lengths lengths;
    int frames = 0;
    QList<int> hitFrames;  // the frame each hit shown lies on, in hit order
    std::optional<QString> callToAction;
    bool intro = false;
    bool hook = false;
    bool sting = false;
    RenderTimeline timeline;
    KenBurnsVideoWriter writer;  // disclaimer, grain and bars set
    FilmSound sound;
};

// Reads the stills' headers, finds their regions and lays the film out; no crop is cut yet.
// `regions` stands in for the salient-region finder (tests); empty: the finder.
std::expected<Plan, RenderPipelineError> plan(const RenderJob& job, RenderFormat format, std::stop_token stop = {},
                                              const RirivStills::RegionFinder& regions = {});

// The film, then its clean copy when it carries the disclaimer and the job asks for one, each
// written once with its sound and tags; a film already there is replaced only by a whole one. A
// music track that cannot be read leaves the films without music, reported as `musicLeftOut`
// after `done`.
FilmRender::Result render(const RenderJob& job, RenderFormat format, const FilmRender::Progress& progress,
                          std::stop_token stop = {});

}  // namespace RirivFilm
