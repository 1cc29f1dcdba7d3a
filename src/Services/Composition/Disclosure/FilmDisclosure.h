#pragma once

#include "Services/Composition/Compositor/OverlayMaterial.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QImage>
#include <QSize>

// How one film of a job discloses AI use. A film that shows generated or AI-animated media
// always says so: a composed film with the animated "AI" seal, a film drawn frame by frame with
// the corner caption; when it was given no wording, with the built-in one. A film without such
// media never carries the seal: when the listing asks to disclose stills animated without AI,
// it gets the caption instead. The clean copy the user asked for carries nothing.
namespace FilmDisclosure {

// Whether the job's shots include media a generator made (AI clips, AI-staged stills).
bool showsGeneratedMedia(const RenderJob& job);

// The disclosure part of a composed film's overlay material (text, seal or caption, prominence,
// static seal). `makesAIClips`: the film animates some of its stills with AI clips.
OverlayMaterial composedOverlays(const RenderJob& job, bool makesAIClips, bool cleanCopy);

// The corner caption of a stills film at `renderSize`, for its frame writer; null when the film
// carries none. Such a film shows its stills as supplied, so only generated media make it an AI
// film.
QImage stillsCaption(const RenderJob& job, QSize renderSize, bool cleanCopy);

}  // namespace FilmDisclosure
