/*
 * Matches cover heroes to listing items by media kind and path. The same match serves the lookup,
 * the toggle and the clean-up after a delete, so a still and a video sharing a path never stand
 * for each other. Items that share both kind and path share one hero.
 */
#include "Features/MediaGrid/Editing/CoverHeroes.h"

#include "Models/Listing/Project.h"

#include <algorithm>

namespace CoverHeroes {

namespace {

bool marks(const ThumbnailHero& hero, const ProjectPhoto& item)
{
    if (const auto* still = std::get_if<ThumbnailHero::Still>(&hero.source))
        return item.kind != MediaKind::video && still->path == item.path;
    if (const auto* frame = std::get_if<ThumbnailHero::VideoFrame>(&hero.source))
        return item.kind == MediaKind::video && frame->path == item.path;
    return false;
}

}  // namespace

std::optional<int> index(const Project& project, const ProjectPhoto& item)
{
    if (!project.thumbnailConfig)
        return std::nullopt;
    const QList<ThumbnailHero>& heroes = project.thumbnailConfig->heroes;
    for (qsizetype i = 0; i < heroes.size(); ++i)
        if (marks(heroes[i], item))
            return int(i);
    return std::nullopt;
}

double frameTime(const ProjectPhoto& video)
{
    if (!video.clip.trimLength)
        return video.clip.trimStart + 0.7;
    // A trim of 2 s gives a frame 0.7 s in, one of 0.5 s gives 0.3 s (0.175 is raised), and one of
    // 0.2 s gives 0.2 s. A negative length counts as zero and yields the trim's start.
    const double length = std::max(*video.clip.trimLength, 0.0);
    // A frame past the trim's end would show footage the film never plays.
    return video.clip.trimStart + std::min(std::max(0.35 * length, 0.3), length);
}

bool toggle(Project& project, const ProjectPhoto& item)
{
    ThumbnailConfig config = project.thumbnailConfig.value_or(ThumbnailConfig{});
    // Removal is tried before the limit is checked, so a full set can still shrink.
    if (const std::optional<int> at = index(project, item)) {
        config.heroes.removeAt(*at);
    } else if (config.heroes.size() < maximum) {
        ThumbnailHero hero;
        if (item.kind == MediaKind::video)
            hero.source = ThumbnailHero::VideoFrame{item.path, frameTime(item)};
        else
            hero.source = ThumbnailHero::Still{item.path};
        hero.cropCenterX = item.clip.verticalCropCenterX;
        config.heroes.append(hero);
    } else {
        return false;
    }
    project.thumbnailConfig = config;
    return true;
}

void forgetRemoved(Project& project, const QList<ProjectPhoto>& removed)
{
    if (!project.thumbnailConfig || removed.isEmpty())
        return;
    const auto marksAny = [](const ThumbnailHero& hero, const QList<ProjectPhoto>& items) {
        return std::ranges::any_of(items, [&](const ProjectPhoto& item) { return marks(hero, item); });
    };
    // The removed items must have left project.photos before this runs, or every hero they mark
    // would be kept. A remaining item with the same kind and path keeps the hero.
    project.thumbnailConfig->heroes.removeIf([&](const ThumbnailHero& hero) {
        return marksAny(hero, removed) && !marksAny(hero, project.photos);
    });
}

}  // namespace CoverHeroes
