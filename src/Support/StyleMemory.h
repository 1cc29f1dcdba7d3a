#pragma once

#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Presets/BuildBlueprint.h"
#include "Platform/Clock.h"
#include "Support/StyleMemoryEvent.h"

#include <QList>
#include <QString>
#include <QUuid>

// A local log per listing of what the cut builder proposed and what the user finally rendered,
// for a later feature to learn the user's editing style from. One compact JSON event per line
// in "<folder>/<listing id>.jsonl"; lines are only ever added, and nothing is sent anywhere.
// Only while the user has switched learning on (the setting "Quintara.styleMemory"); a failed
// write is logged and never disturbs the build or the render that caused it.
namespace StyleMemory {

QString settingKey();
// The switch as it stands now; never set reads as off.
bool isEnabled();

// "<application folder>/StyleMemory"; asking does not make it.
QString folder();
QString filePath(const QUuid& projectID, const QString& folder);

// The lane of format as the builder left it, with the blueprint that built it when there was one.
void recordProposal(const Project& project, RenderFormat format, const BuildBlueprint* blueprint, const QString& folder,
                    bool enabled, const Clock& clock = *Clock::system());

// Every lane's order as the render starts. Each item is digested once, for the first lane
// (in Project::allLaneFormats order) that holds it.
void markRender(const Project& project, const QString& folder, bool enabled, const Clock& clock = *Clock::system());

// In file order. A file that cannot be read, or is not UTF-8, gives none; a line that does not
// read is skipped and the lines after it still count.
QList<StyleMemoryEvent> events(const QUuid& projectID, const QString& folder);

}  // namespace StyleMemory
