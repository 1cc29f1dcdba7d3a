#pragma once

#include "Models/Listing/Project.h"
#include "Models/Listing/ProjectPhoto.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/Composition/ClipPromotion/ClipExport.h"
#include "Services/Composition/ClipPromotion/PromotionOutcome.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

class ProjectStore;

// The rendered AI clips of one format's cut made into a new listing of their own, "<name> — AI
// Edit": each clip stands where its still stood, the cut's own videos come along, and the new
// listing owns copies of the clip files. The source listing is not changed. Main thread: it
// appends to the store. Reads the render cache only; a clip not rendered yet is counted.
namespace ClipPromoter {

// "<name> — AI Edit", the name kept untrimmed; "AI Edit" for a name of nothing but spaces and tabs.
QString derivedName(const QString& name);

// Parallel lists: entry i of sourceStillIDs is the still of the unit that made photos[i].
struct PromotedClips {
    QList<ProjectPhoto> photos;
    QList<std::optional<QUuid>> sourceStillIDs;
    int missing = 0;
    int skippedStudio = 0;
};

// Copies each rendered clip into destDir as "clip-NN.mp4", NN the unit's place in the cut, and
// makes its video item, marked as an AI clip of the tier.
PromotedClips buildPromotedPhotos(const QList<ClipUnit>& units, const ClipLookup& lookup, const QString& destDir,
                                  const QString& tierText);

struct MergedMedia {
    QList<ProjectPhoto> photos;
    int carriedVideos = 0;
};

// The new media list in the cut's order: an included video is carried under a new id, an
// included still gives way to its clips; then clips without a still, then clips whose still
// was not in the cut. No clip is ever dropped.
MergedMedia mergePromoted(const QList<ProjectPhoto>& cutMedia, const QSet<QUuid>& includedIDs,
                          const QList<ProjectPhoto>& promoted, const QList<std::optional<QUuid>>& sourceStillIDs);

// Gives carried videos that live in the application's imported media a file of their own under
// the new listing, so it keeps its footage when the source's copy goes. Only regular files whose
// real path lies under the real imported-media folder are taken; anything else keeps its path.
void rehomeAppOwnedVideos(QList<ProjectPhoto>& photos, const QUuid& projectID);

// The whole promotion with the cut's units given and the clips looked up by the caller.
Outcome promote(const Project& project, RenderFormat format, const QList<ClipUnit>& units, const ClipLookup& lookup,
                const QString& tierText, ProjectStore& store);

// Plans the units of the format's cut, given as its branded job, at the current quality tier
// and looks into the render cache.
Outcome promote(const Project& project, RenderFormat format, const RenderJob& job, ProjectStore& store);

}  // namespace ClipPromoter
