/*
 * Turns a listing's stored settings into a complete cover request, or none when there is nothing
 * to draw. Choices missing from the listing fall back to defaults, and branding is resolved
 * through the store. The result holds paths, texts and access references but no picture data;
 * pictures are read later, when the request is run.
 */
#include "Services/Covers/CoverSetup.h"

#include "Services/Branding/BrandResolver.h"
#include "Services/Covers/CoverRules.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/OutputSettings.h"

namespace CoverSetup {

// The horizontal field answers for 16:9 only, and the vertical field for every other format. An
// explicit false is kept; the default applies only when nothing was stored.
bool wants(const Project& project, RenderFormat format)
{
    const std::optional<bool>& field = format == RenderFormat::horizontal16x9 ? project.wantsHorizontalThumbnail
                                                                                : project.wantsVerticalThumbnail;
    return field.value_or(ThumbnailDefaults::wants(format != RenderFormat::horizontal16x9));
}

QList<RenderFormat> enabledFormats(const Project& project)
{
    QList<RenderFormat> formats;
    // The order here becomes the order in which covers are drawn, wide before tall.
    for (const RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16}) {
        if (wants(project, format))
            formats.append(format);
    }
    return formats;
}

BrandingTheme theme(const Project& project, const ProjectStore& store)
{
    const std::optional<BrokerageProfile> brokerage = BrandResolver(store).resolvedBrokerage(project);
    return brokerage ? brokerage->theme : BrandingTheme();
}

ThumbnailConfig configOrDefault(const Project& project)
{
    return project.thumbnailConfig.value_or(ThumbnailConfig{});
}

QString coverHeadline(const Project& project)
{
    const ThumbnailConfig config = configOrDefault(project);
    // Only an empty headline falls back to the listing's label; one made of spaces is used as it
    // stands.
    return config.headline.isEmpty() ? project.headlineLabel : config.headline;
}

std::optional<CoverRequest> request(const Project& project, const ProjectStore& store, bool testSet)
{
    if (!project.thumbnailConfig || project.thumbnailConfig->heroes.isEmpty())
        return std::nullopt;
    const QList<RenderFormat> formats = enabledFormats(project);
    if (formats.isEmpty())
        return std::nullopt;
    const ThumbnailConfig& config = *project.thumbnailConfig;
    const std::optional<BrokerageProfile> brokerage = BrandResolver(store).resolvedBrokerage(project);
    const std::optional<AgentProfile> agent = store.agent(project.agentProfileID);

    CoverRequest made;
    // The JPEG is left empty because the run reads each picture from its source. Hero order is
    // kept, and it matters: the first candidate supplies the tag and the wide cover's picture.
    for (const ThumbnailHero& hero : config.heroes)
        made.candidates.append(CoverCandidate{{}, hero.cropCenterX, hero.source});
    made.headline = coverHeadline(project);
    made.project = project;
    made.theme = brokerage ? brokerage->theme : BrandingTheme();
    if (brokerage && brokerage->logoRef)
        made.logoPath = brokerage->logoRef->url();
    // The photo needs all three: the setting switched on, an agent found in the store, and a photo
    // reference on that agent.
    if (config.showAgentPhoto && agent && agent->agentPhotoRef)
        made.agentPhotoPath = agent->agentPhotoRef->url();
    made.formats = formats;
    made.outputFolder = AppPaths::outputFolder(project.address);
    // Every file or folder the run touches needs its reference here, including a custom output
    // folder. Outside hero photos are the exception, since the run adds those itself.
    made.accessScopes = project.allFolderRefs();
    if (brokerage && brokerage->logoRef)
        made.accessScopes.append(*brokerage->logoRef);
    if (agent && agent->agentPhotoRef)
        made.accessScopes.append(*agent->agentPhotoRef);
    if (const std::optional<FileRef> custom = OutputSettings::customFolderRef())
        made.accessScopes.append(*custom);
    // The pattern is settled now from the stored name or the price. With testSet on, the run draws
    // its fixed layouts instead.
    made.pattern = CoverRules::resolve(config.pattern, project.price);
    made.testSet = testSet;
    return made;
}

}  // namespace CoverSetup
