#pragma once

#include "Models/Listing/BRollMove.h"
#include "Models/Listing/PairMath.h"
#include "Models/Listing/RenderFormat.h"

#include <QList>
#include <QUuid>

struct Project;
struct ProjectPhoto;

// How a grid's keys and menus pair stills into one AI clip, or give a still its own camera move.
// The Clip Factory pairs among its own stills whatever the format; every other grid among the
// stills of the given format's film.
namespace HeroPairs {

QList<ProjectPhoto> candidates(const Project& project, bool factory, RenderFormat format);
PairMath::Resolution resolve(const Project& project, bool factory, RenderFormat format);

// The still leads a pair with the first later candidate that is neither a partner nor a lead;
// without one it is left unpaired. Nothing happens for an id the listing no longer holds.
void pairWithNext(Project& project, const QUuid& id, bool factory, RenderFormat format);
void unpair(Project& project, const QUuid& id);
// A still with a move of its own is a single shot: the pair it led goes. A pair in which it is
// the partner stays.
void setMove(ProjectPhoto& still, BRollMove move);
void setMove(Project& project, const QUuid& id, BRollMove move);

}  // namespace HeroPairs
