#pragma once

#include "Features/Shared/GridMode.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class GridListing;
struct Project;
struct ProjectPhoto;

// The listing's shelf: stills set aside because a clip made from them took their place in the
// films. One list per listing; ids that name no item are kept but shown and counted nowhere.
namespace Shelf {

// The shelved items in master order, not in shelving order.
QList<ProjectPhoto> shelvedPhotos(const Project& project);
// The first item in master order made from the still; none when no clip names it.
std::optional<ProjectPhoto> conformedClip(const Project& project, const QUuid& stillID);
// Only a grid curating a film lane (16:9, 9:16 or 4:5) shows the strip, and only with something on it.
bool stripShown(const Project& project, const GridInputs& inputs);

// Off the shelf; the lanes stay as they are.
void returnToGrid(Project& project, const QUuid& stillID);
// Off the shelf and back into the 16:9 and vertical films; the clip stays too.
void returnKeepingClip(Project& project, const QUuid& stillID);
void returnAll(Project& project);

inline const QString swapBackStep = QStringLiteral("Swap Back");
// The clip leaves the listing and its stills come off the shelf into the lanes the clip was in,
// as one undo step. The clip's own folder goes only when its window's history does, so undoing
// the swap brings back a clip that still plays. Answers whether the clip was swapped back.
bool swapBack(GridListing& listing, const QUuid& clipID);

}  // namespace Shelf
