/*
 * Groups a job's photos into scenes with their timings, and picks which still of a scene supplies
 * its overlay.
 */
#include "Services/Composition/Walkthrough/WalkthroughCut.h"

namespace {

bool hasCaption(const RenderJob::Photo& photo) { return !photo.overlayText.value_or(QString()).trimmed().isEmpty(); }

}  // namespace

WalkthroughCut WalkthroughCut::of(const RenderJob& job, RenderFormat format)
{
    WalkthroughCut cut;
    cut.stills = SceneUnit::walkthroughStills(job.photos);
    cut.scenes = SceneUnit::sceneUnits(cut.stills);
    cut.portrait = format != RenderFormat::horizontal16x9;
    for (const SceneUnit& scene : cut.scenes.units) {
        // Both lists grow once per scene, so one unit index fits scenes, seconds and clip lengths
        // alike.
        cut.unitSeconds.append(scene.seconds(job));
        cut.lengths.append(SceneUnit::clipLength(cut.unitSeconds.last()));
    }
    return cut;
}

const RenderJob::Photo& WalkthroughCut::overlayShot(qsizetype unit) const
{
    const SceneUnit& scene = scenes.units.at(unit);
    const RenderJob::Photo* partner = scene.partner();
    // The partner is chosen only when it alone has a caption; whitespace counts as none.
    if (partner && !hasCaption(scene.lead()) && hasCaption(*partner))
        return *partner;
    return scene.lead();
}
