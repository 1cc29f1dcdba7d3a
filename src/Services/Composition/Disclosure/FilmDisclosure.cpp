#include "Services/Composition/Disclosure/FilmDisclosure.h"

#include "Services/Composition/Cards/DisclaimerRenderer.h"

#include <algorithm>

namespace FilmDisclosure {

namespace {

// The wording a film shows, or none when it discloses nothing: a film with AI media always
// discloses; one without only where the listing asks for animated stills to be disclosed, and
// only with a wording to show.
std::optional<QString> wording(const RenderJob& job, bool showsAIMedia, bool cleanCopy)
{
    const bool blank = job.disclaimerText.trimmed().isEmpty();
    if (cleanCopy)
        return std::nullopt;
    if (showsAIMedia)
        return blank ? DisclaimerRenderer::builtInDefaultText : job.disclaimerText;
    if (job.discloseAnimatedStills && !blank)
        return job.disclaimerText;
    return std::nullopt;
}

}  // namespace

bool showsGeneratedMedia(const RenderJob& job)
{
    return std::ranges::any_of(job.photos, &RenderJob::Photo::aiGenerated);
}

OverlayMaterial composedOverlays(const RenderJob& job, bool makesAIClips, bool cleanCopy)
{
    OverlayMaterial material;
    material.showsAIMedia = makesAIClips || showsGeneratedMedia(job);
    material.disclaimerText = wording(job, material.showsAIMedia, cleanCopy);
    material.disclosureProminence = job.disclosureProminence;
    material.disclosureStatic = job.disclosureStatic;
    return material;
}

QImage stillsCaption(const RenderJob& job, QSize renderSize, bool cleanCopy)
{
    const std::optional<QString> text = wording(job, showsGeneratedMedia(job), cleanCopy);
    return text ? DisclaimerRenderer::caption(*text, renderSize) : QImage();
}

}  // namespace FilmDisclosure
