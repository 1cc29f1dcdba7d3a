#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Job/FilmRender.h"
#include "Services/Composition/Job/RenderJob.h"

#include <functional>
#include <stop_token>

class VideoGenerator;

// The walkthrough film: its stills become AI camera moves, a glide from each hero still into its
// partner and a named move over each other still, joined by cuts between the intro and the
// outro cards, with the captions, sound and disclosure every composed film has, and on request
// its clean copy. Intermediate files live in a "QuintaraWalk-<UUID>" work folder that goes
// whichever way the render ends; the AI clips stay in the render cache.
namespace WalkthroughFilm {

// Renders a cut that also holds videos or studio stills once its AI clips are in its place.
using HandOff = std::function<FilmRender::Result(const RenderJob&, RenderFormat, const FilmRender::Progress&,
                                                     std::stop_token)>;

// The film, then its clean copy when the job asks for one (a clean copy that cannot be made is
// reported after `done` and leaves the film standing). Every clip this render makes is metered
// through the job's meterAIClip. A mixed cut answers what `handOff` answers (the pipeline hands
// it to its own entry without a generator, which composes it); without a hand-off it fails.
FilmRender::Result render(const RenderJob& job, RenderFormat format, const VideoGenerator& generator,
                          const FilmRender::Progress& progress, std::stop_token stop = {},
                          const HandOff& handOff = {});

}  // namespace WalkthroughFilm
