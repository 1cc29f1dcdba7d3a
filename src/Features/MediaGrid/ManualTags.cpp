/*
 * Writes manual tags straight into the project's photos, found by id; telling anyone of the change
 * is left to the caller.
 */
#include "Features/MediaGrid/ManualTags.h"

#include "Models/Listing/Project.h"

#include <QSet>

namespace ManualTags {

bool applyZone(Project& project, const QString& zone, const QList<QUuid>& ids)
{
    const QSet<QUuid> wanted(ids.begin(), ids.end());
    bool changed = false;
    for (ProjectPhoto& item : project.photos) {
        if (!wanted.contains(item.id))
            continue;
        // Starting from an empty tag is what drops the other fields; only the room is carried
        // over, and only within the same zone.
        MediaTag tag;
        tag.zone = zone;
        if (item.tag && item.tag->zone == zone)
            tag.room = item.tag->room;
        tag.source = MediaTag::Source::manual;
        tag.confidence = 1.0;
        item.tag = tag;
        // Set for each match, even when the new tag equals the old.
        changed = true;
    }
    return changed;
}

bool setRoom(Project& project, const QString& room, const QUuid& id)
{
    for (ProjectPhoto& item : project.photos) {
        if (item.id != id)
            continue;
        if (!item.tag)
            return false;
        item.tag->room = room;
        item.tag->source = MediaTag::Source::manual;
        item.tag->confidence = 1.0;
        return true;
    }
    return false;
}

}  // namespace ManualTags
