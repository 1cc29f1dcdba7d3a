#pragma once

#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"

#include <QUuid>

// The changes a film strip makes to its lane: one step of a drag, taking a shot out, and bringing
// every video in. Each works on a copy the caller writes back, and answers whether it changed it.
namespace FilmEdits {

// One step of a live drag: a marker drag moves its marker, a shot dragged onto another shot
// takes that shot's place (after it going forward, before it going back). A shot dragged onto a
// marker, or an id that is not in the film, moves nothing.
bool performReorder(Project& project, RenderFormat format, const QUuid& dragged, const QUuid& target);

// With a cut list the shot leaves the cut; without one it joins the lane's excluded list once.
bool removeFromFilm(Project& project, RenderFormat format, const QUuid& id);

// Every video not yet playing in the lane joins it: appended in master order to a cut list, or
// taken off the excluded list. Stills are never touched.
bool addAllVideos(Project& project, RenderFormat format);

}  // namespace FilmEdits
