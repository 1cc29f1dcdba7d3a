#pragma once

#include "Models/Listing/BRollMove.h"
#include "Models/Listing/MotionStyle.h"
#include "Models/Listing/RenderFormat.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

struct Project;

// The settings a menu writes onto several items at once. Ids naming no item are skipped; each
// answers how many items it wrote.
namespace BulkSetters {

// Camera settings are a still's: selected videos keep theirs.
int setMotionStyle(Project& project, const QSet<QUuid>& ids, MotionStyle style);
int setParallax(Project& project, const QSet<QUuid>& ids, bool on);
// A still paired with its neighbour becomes a b-roll shot of its own.
int setBRollMove(Project& project, const QSet<QUuid>& ids, BRollMove move);
// The overlay text of the format on stills and videos alike; a text that is blank once trimmed
// clears it.
int setOverlay(Project& project, const QSet<QUuid>& ids, const std::optional<QString>& text, RenderFormat format);

// "Feature Reel #1 — replace 3 shots" while the reel holds a choice, else the base alone.
QString featureLabel(const Project& project, const QString& outputID, const QString& base);
// The reel takes the items in the given order and is switched on; nothing happens without items
// or without that reel.
bool assignFeatureReel(Project& project, const QString& outputID, const QList<QUuid>& ordered);
// Both feature reels lose their choice and are switched off; a missing one is skipped.
void clearFeatureReels(Project& project);

}  // namespace BulkSetters
