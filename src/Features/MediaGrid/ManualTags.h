#pragma once

#include <QList>
#include <QString>
#include <QUuid>

struct Project;

// Tags a person writes by hand: source manual, full confidence.
namespace ManualTags {

// Gives each named item a plain tag of the zone. The room stays only when the item already had
// that very zone; sub-code, index, label and orientation go. Ids naming no item are ignored.
// Answers whether anything was tagged.
bool applyZone(Project& project, const QString& zone, const QList<QUuid>& ids);
// Names the room of a tagged item; an untagged or unknown item is left alone (false).
bool setRoom(Project& project, const QString& room, const QUuid& id);

}  // namespace ManualTags
