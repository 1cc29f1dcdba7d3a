#pragma once

#include "Features/Shared/GridTab.h"
#include "Models/Listing/Output.h"

#include <QList>
#include <QString>

// Which deliverables the inspector's tray lists, and how it words them.
namespace DeliverablesRules {

// Only the lane tabs (Cinema, Reel, Ririv) show the tray.
bool shown(GridTab tab);
// The deliverables of the edited lane, in stored order: 9:16 and 4:5 share one lane, and the
// Ririv lane lists the Ping teaser's deliverables too, since the Ping is set up on its tab.
QList<Output> ofLane(const QList<Output>& outputs, RenderFormat editingFormat);
// "YouTube · website · social" and "MLS · IDX feeds" for the two standard rows, else the detail.
QString subtitle(const Output& output);
// "2 of 3 on".
QString count(const QList<Output>& lane);
QString switchName(const Output& output);

}  // namespace DeliverablesRules
