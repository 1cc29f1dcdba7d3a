/*
 * Walks the stored paths of a listing, a logo set or a single reference and replaces those the
 * mapping answers for. The small helpers each heal one value and report whether the mapping
 * answered; the larger ones combine these reports, so a caller can tell whether there is anything
 * to save. Lists are read through const access first, since Qt's lists share their data until a
 * non-const access copies it.
 */
#include "Support/PathHealing.h"

#include "Support/AppPaths.h"

#include <type_traits>

namespace PathHealing {

std::optional<QString> live(const QString& path)
{
    return AppPaths::healedPath(path);
}

bool healPath(QString& path, const Mapping& mapping)
{
    // Any answer counts as a change, even one equal to the old path, so a mapping should return
    // none for paths that are to stay.
    auto healed = mapping(path);
    if (!healed)
        return false;
    path = std::move(*healed);
    return true;
}

bool healPath(std::optional<QString>& path, const Mapping& mapping)
{
    return path && healPath(*path, mapping);
}

bool healRef(FileRef& ref, const Mapping& mapping)
{
    auto healed = mapping(ref.path);
    if (!healed)
        return false;
    ref = FileRef{std::move(*healed), std::nullopt, ref.displayName};
    return true;
}

bool healRef(std::optional<FileRef>& ref, const Mapping& mapping)
{
    return ref && healRef(*ref, mapping);
}

bool healLogos(std::optional<LogoSet>& logos, const Mapping& mapping)
{
    if (!logos)
        return false;
    // The results are joined with |=, which evaluates the right side each time. A short-circuiting
    // || would skip the remaining logos after the first healed one.
    bool changed = healRef(logos->landscape, mapping);
    changed |= healRef(logos->square, mapping);
    changed |= healRef(logos->reversed, mapping);
    return changed;
}

namespace {

bool healHero(ThumbnailHero& hero, const Mapping& mapping)
{
    // The external source holds a file reference, which also loses its bookmark when healed; the
    // other kinds are healed through their path member, so a new kind without one won't compile.
    return std::visit(
        [&](auto& source) {
            using Source = std::decay_t<decltype(source)>;
            if constexpr (std::is_same_v<Source, ThumbnailHero::External>)
                return healRef(source.ref, mapping);
            else
                return healPath(source.path, mapping);  // a video frame keeps its time
        },
        hero.source);
}

// Heals one path-holding element of a list at a time, so a list whose paths all stand is never
// detached from the listing it is shared with (a listing's forty photos are not copied to find
// that nothing moved).
template <class T, class HealOne>
bool healElements(QList<T>& list, const Mapping& mapping, HealOne healOne)
{
    bool changed = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The element is healed as a copy, and the non-const list[i] that may detach the list is
        // reached only after the mapping has answered.
        T element = std::as_const(list)[i];
        if (healOne(element, mapping)) {
            list[i] = std::move(element);
            changed = true;
        }
    }
    return changed;
}

bool healSections(VoiceoverConfig& voiceover, const Mapping& mapping)
{
    return healElements(voiceover.sections, mapping,
                        [](VOSection& section, const Mapping& m) { return healPath(section.trackPath, m); });
}

}  // namespace

bool heal(Project& project, const Mapping& mapping)
{
    // Photos are handled in place, so just the path is assigned and a photo's other fields aren't
    // copied. If the mapping answers for the second of three photos, only photos[1].path is
    // replaced and the result is true.
    bool changed = false;
    for (qsizetype i = 0; i < project.photos.size(); ++i) {
        if (auto healed = mapping(std::as_const(project.photos)[i].path)) {
            project.photos[i].path = std::move(*healed);
            changed = true;
        }
    }
    changed |= healRef(project.folderRef, mapping);
    changed |= healElements(project.extraFolderRefs, mapping, [](FileRef& ref, const Mapping& m) { return healRef(ref, m); });
    if (project.thumbnailConfig)
        changed |= healElements(project.thumbnailConfig->heroes, mapping, healHero);
    // The Ping lane's music lives in the same folders as the others and dies the same way.
    for (std::optional<QString>* music : {&project.horizontalMusicTrackPath, &project.verticalMusicTrackPath,
                                          &project.ririvMusicTrackPath, &project.pingMusicTrackPath})
        changed |= healPath(*music, mapping);
    changed |= healPath(project.horizontalVoiceover.trackPath, mapping);
    changed |= healPath(project.verticalVoiceover.trackPath, mapping);
    // Sections carry track paths of their own, apart from the voiceover's single track healed
    // above, so both have to be visited.
    changed |= healSections(project.horizontalVoiceover, mapping);
    changed |= healSections(project.verticalVoiceover, mapping);
    return changed;
}

}  // namespace PathHealing
