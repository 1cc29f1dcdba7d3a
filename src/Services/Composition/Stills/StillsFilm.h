#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Audio/FilmSound.h"
#include "Services/Composition/Job/FilmRender.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderPipelineError.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"

#include <QList>
#include <QSize>
#include <QString>

#include <expected>
#include <stop_token>

// A film made only of stills, drawn in one pass: each still with its camera move (or its depth),
// the intro card among the shots or laid over the title shot, the outro cards, shot lengths
// snapped to the music's beats, captions and spoken captions in the picture, with the music,
// voice-over and tags written in the same pass. No clips or picture-only files are made on the way.
namespace StillsFilm {

// Everything decided before the first frame is drawn.
struct Plan {
    QSize renderSize;
    RenderTimeline timeline;
    KenBurnsVideoWriter writer;  // its texts and floating intro set
    FilmSound sound;             // voice-over starts placed on the timeline
    double outroExtension = 0;   // added to the last outro card for the last voice-over section
    bool snappedToBeats = false;
};

// Loads the stills and lays the film out; fails on the first still that cannot be read.
std::expected<Plan, RenderPipelineError> plan(const RenderJob& job, RenderFormat format, std::stop_token stop = {});

// The film, in the job's output folder: the only element of the result. A film already there
// is replaced only once the new one is whole. A music track that cannot be read leaves the
// film without music, reported as `musicLeftOut` after `done`.
FilmRender::Result render(const RenderJob& job, RenderFormat format, const FilmRender::Progress& progress,
                          std::stop_token stop = {});

}  // namespace StillsFilm
