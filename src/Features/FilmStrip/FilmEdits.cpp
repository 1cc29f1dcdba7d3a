/*
 * Applies a strip's edits directly to the given project and reports whether they changed it. A
 * lane either has an explicit cut list or plays everything not excluded, and addAllVideos handles
 * both forms. Marker drags are handed to FilmMarkers.
 */
#include "Features/FilmStrip/FilmEdits.h"

#include "Features/FilmStrip/FilmMarkers.h"

namespace {

const std::optional<QList<QUuid>>& cutOf(const Project& project, RenderFormat format)
{
    switch (format) {
    case RenderFormat::horizontal16x9: return project.horizontalCut;
    case RenderFormat::ririv9x16: return project.ririvCut;
    default: return project.verticalCut;
    }
}

}  // namespace

bool FilmEdits::performReorder(Project& project, RenderFormat format, const QUuid& dragged, const QUuid& target)
{
    if (dragged == target)
        return false;
    // Tested before isMarker, which is true for the intro marker as well.
    if (dragged == FilmMarkers::introMarkerID())
        return FilmMarkers::moveIntroMarker(project, format, target);
    if (FilmMarkers::isMarker(dragged))
        return FilmMarkers::moveVOMarker(project, format, dragged, target);
    if (FilmMarkers::isMarker(target))
        return false;
    QList<QUuid> ids;
    for (const ProjectPhoto& shot : project.media(format))
        ids.append(shot.id);
    const qsizetype from = ids.indexOf(dragged);
    const qsizetype to = ids.indexOf(target);
    if (from < 0 || to < 0)
        return false;
    ids.removeAt(from);
    // The target index was taken before the removal, which gives the direction rule. In A B C D, A
    // onto C inserts at 2 and gives B C A D; D onto B inserts at 1 and gives A D B C.
    ids.insert(to, dragged);
    project.setMediaOrder(ids, format);
    return true;
}

bool FilmEdits::removeFromFilm(Project& project, RenderFormat format, const QUuid& id)
{
    const Project before = project;
    project.setIncluded(id, format, false);
    return !(project == before);
}

bool FilmEdits::addAllVideos(Project& project, RenderFormat format)
{
    bool changed = false;
    // A copy, because addToCut edits the project while the loop runs.
    const QList<ProjectPhoto> master = project.photos;
    for (const ProjectPhoto& item : master) {
        if (item.kind != MediaKind::video)
            continue;
        // Looked up afresh for each item, so the test sees videos added earlier in the loop.
        if (const std::optional<QList<QUuid>>& cut = cutOf(project, format)) {
            if (cut->contains(item.id))
                continue;
        } else if (!project.excludedIDSet(format).contains(item.id)) {
            continue;
        }
        project.addToCut(item.id, format);
        changed = true;
    }
    return changed;
}
