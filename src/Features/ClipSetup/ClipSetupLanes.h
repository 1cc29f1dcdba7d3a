#pragma once

#include "Models/Listing/BRollMove.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

struct Project;
struct ProjectPhoto;

// How the clip setup sheet's units lead back to the listing's media and what its controls
// write there: the media behind a unit, the stills its crop strips frame, the cut's excluded
// items, the lane order after a drag and the texts of a shot's settings. Pure; main thread or any.
namespace ClipSetupLanes {

// A still a crop strip frames: its place in the listing's media, its file, "A", "B" or empty.
struct CropTarget {
    int index = 0;
    QString path;
    QString label;
    bool operator==(const CropTarget&) const = default;
};

// A pair's second still, a reframe's second still when it has one; none for other kinds.
std::optional<QString> partnerPath(const ClipUnit& unit);
// The second still's place in the media: by the unit's partner id, else by its file.
std::optional<int> partnerIndex(const QList<ProjectPhoto>& photos, const ClipUnit& unit);
// The ids of the unit's main and then second still, each only when found.
QList<QUuid> clipPhotoIDs(const QList<ProjectPhoto>& photos, const ClipUnit& unit);
// A reframe crops one picture (empty label); any other unit its stills as A and B.
QList<CropTarget> cropTargets(const QList<ProjectPhoto>& photos, const ClipUnit& unit);

// The lane's items, in lane order, that its film leaves out; Ririv and Ping share one cut list.
QList<ProjectPhoto> excludedPhotos(const Project& project, RenderFormat format);
// The lane's full order after the units were dragged into `moved`: the cut's items take the
// places the cut held, a pair's two stills together, every other item keeps its place.
QList<QUuid> laneOrderAfterMove(const Project& project, RenderFormat format, const QList<ClipUnit>& moved);
// `units` with the rows at `from` moved before the row that was at `to` (list drop semantics).
QList<ClipUnit> movedUnits(const QList<ClipUnit>& units, const QList<int>& from, int to);

// The 9:16 pan "Auto" sets from a shot's b-roll move: start and end centres.
std::pair<double, double> autoPan(BRollMove move);

// What the trim window's tools do to a video clip, parts joined by " · "; none without any.
std::optional<QString> videoToolsSummary(const ProjectPhoto& photo);

// "5s": the whole seconds of a length, the fraction dropped.
QString secondsText(double seconds);

}  // namespace ClipSetupLanes
