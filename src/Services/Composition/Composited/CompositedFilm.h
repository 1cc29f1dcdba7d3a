#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Job/FilmRender.h"
#include "Services/Composition/Job/RenderJob.h"

#include <stop_token>

class VideoGenerator;

// The Cinema and Reel film made of clips: every shot becomes a clip (videos trimmed, retimed
// and reframed, stills moving or animated by AI clips), the intro and outro cards join them, and
// the compositor lays the captions, the floating intro and the disclosure over the picture and
// the music and voice-overs under it. Intermediate files live in a "QuintaraRender-<UUID>" work
// folder that goes whichever way the render ends; AI clips stay in the render cache.
namespace CompositedFilm {

// The film, then its clean copy when the job asks for one and the film discloses AI. A clean
// copy that cannot be made does not take the film with it: the film is returned alone and the
// failure is reported as `cleanCopyFailed` after `done`. `generator` may be null: then no AI
// clip is made. Every clip this render has generated is metered through the job's meterAIClip.
FilmRender::Result render(const RenderJob& job, RenderFormat format, VideoGenerator* generator,
                          const FilmRender::Progress& progress, std::stop_token stop = {});

}  // namespace CompositedFilm
