/*
 * Applies one value to a set of items in a project, and gives or takes away the ordered choice of
 * a feature reel. The per-item setters share one loop, writeSelected, and differ in the field they
 * write and in whether videos take part; the reel functions find an output by its string id
 * instead. All of them change the Project passed in and nothing else, so the caller has to run
 * them inside its own write.
 */
#include "Features/MediaGrid/Menus/BulkSetters.h"

#include "Features/MediaGrid/Editing/HeroPairs.h"
#include "Models/Listing/Project.h"

#include <algorithm>

namespace BulkSetters {

namespace {

// Walks the project's items rather than the ids, so an id naming no item is never reached. The
// count is of items written, even if the value was the same before: with ids of a still, a video
// and an unknown item, stillsOnly gives 1, otherwise 2.
template <typename Write>
int writeSelected(Project& project, const QSet<QUuid>& ids, bool stillsOnly, Write write)
{
    int written = 0;
    for (ProjectPhoto& item : project.photos) {
        if (!ids.contains(item.id) || (stillsOnly && item.kind != MediaKind::still))
            continue;
        write(item);
        ++written;
    }
    return written;
}

// Must equal the ids the selection menu passes to assignFeatureReel, or clearing would miss a
// reel.
const QString feature1 = QStringLiteral("feature1");
const QString feature2 = QStringLiteral("feature2");

}  // namespace

int setMotionStyle(Project& project, const QSet<QUuid>& ids, MotionStyle style)
{
    return writeSelected(project, ids, true, [style](ProjectPhoto& item) { item.motionStyle = style; });
}

int setParallax(Project& project, const QSet<QUuid>& ids, bool on)
{
    return writeSelected(project, ids, true, [on](ProjectPhoto& item) { item.parallax = on; });
}

int setBRollMove(Project& project, const QSet<QUuid>& ids, BRollMove move)
{
    return writeSelected(project, ids, true, [move](ProjectPhoto& item) { HeroPairs::setMove(item, move); });
}

int setOverlay(Project& project, const QSet<QUuid>& ids, const std::optional<QString>& text, RenderFormat format)
{
    // Stays empty for a missing or blank text, so "  " clears the overlay while " Open House " is
    // stored as "Open House".
    std::optional<QString> trimmed;
    if (text && !text->trimmed().isEmpty())
        trimmed = text->trimmed();
    return writeSelected(project, ids, false, [&](ProjectPhoto& item) { item.setOverlayText(trimmed, format); });
}

QString featureLabel(const Project& project, const QString& outputID, const QString& base)
{
    const auto found = std::ranges::find(project.outputs, outputID, &Output::id);
    if (found == project.outputs.end() || !found->mediaSelection || found->mediaSelection->isEmpty())
        return base;
    const qsizetype count = found->mediaSelection->size();
    return base + QStringLiteral(" \u2014 replace %1 shot%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

bool assignFeatureReel(Project& project, const QString& outputID, const QList<QUuid>& ordered)
{
    if (ordered.isEmpty())
        return false;
    const auto found = std::ranges::find(project.outputs, outputID, &Output::id);
    if (found == project.outputs.end())
        return false;
    found->mediaSelection = ordered;
    found->enabled = true;
    return true;
}

void clearFeatureReels(Project& project)
{
    for (const QString& id : {feature1, feature2}) {
        const auto found = std::ranges::find(project.outputs, id, &Output::id);
        if (found == project.outputs.end())
            continue;
        found->mediaSelection.reset();
        found->enabled = false;
    }
}

}  // namespace BulkSetters
