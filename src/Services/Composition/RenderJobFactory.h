#pragma once

#include "Models/Listing/Output.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/RenderVariant.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>
#include <QString>

#include <optional>

class ProjectStore;

// Turns one listing into the render job of one film: a format, a variant and, for a deliverable,
// its package settings. Reads the listing, the store's profiles and a few settings; writes
// nothing and never fails: whatever does not resolve is left out.
namespace RenderJobFactory {

struct Request {
    RenderVariant variant = RenderVariant::branded;
    RenderFormat format = RenderFormat::horizontal16x9;
    bool includeMusic = true;
    QString fileTag;
    std::optional<Output> output;
    // Every media item included in a 16:9, 9:16 or Ririv film instead of the lane's own media:
    // for planning AI clips across the whole listing, never for a film render.
    bool factoryPool = false;
};

RenderJob make(const Project& project, const ProjectStore& store, const Request& request);

// The first deliverable of the format, else the first of its lane (9:16 and 4:5 share one).
std::optional<Output> deliverableFor(const Project& project, RenderFormat format);

// The branded job of the format's cut, with music and the deliverable above; with factoryPool,
// over the whole clip pool of the lane (see Request).
RenderJob brandedJob(const Project& project, const ProjectStore& store, RenderFormat format, bool factoryPool);

// One media item as a shot of a factory job (no AI clip of its own, no studio recipe yet).
RenderJob::Photo jobPhoto(const ProjectPhoto& item, RenderFormat format, RenderVariant variant);

// The stills a seamless loop plays when its cut has none: the lane's, in lane order.
std::optional<QList<ProjectPhoto>> loopStills(const QList<ProjectPhoto>& cut, const QList<ProjectPhoto>& laneOrdered);

QString disclaimerText(bool showDisclaimer, const QString& brokerageText, const std::optional<QString>& userCustomDefault,
                       bool containsAIMotion);

// Whether a film of stills says they were animated: the listing's own choice when it made one,
// else its brokerage's, else not.
bool disclosesAnimatedStills(std::optional<bool> listing, std::optional<bool> brokerage);

bool walkthroughActive(bool wantsWalkthrough, const QList<ProjectPhoto>& cutMedia);

QString affiliationLine(const ProjectStore& store, const Project& project);

// The deliverable's length scale, first N, size cap, photo cap, Ririv style and seamless loop.
void applyPackageKnobs(RenderJob& job, const std::optional<Output>& output);

}  // namespace RenderJobFactory
