#pragma once

#include "Features/MediaGrid/GridLanes.h"
#include "Models/Listing/BRollMove.h"
#include "Models/Listing/RenderFormat.h"

#include <QLocale>
#include <QString>
#include <QUuid>

#include <optional>

struct Project;
struct ProjectPhoto;

// The small texts and glyph names the grid hands its tiles, and the overlay text it writes.
namespace TileCaptions {

// The folder name when the listing draws from several folders, then a video's "3.3s trim";
// joined by " · ", none without a part.
std::optional<QString> infoDetail(const ProjectPhoto& item, const Project& project, const QLocale& locale = QLocale());
// The symbol name of a b-roll move, as its tile and the legend's key for it show it.
QString bRollGlyph(BRollMove move);
// The glyph of a still's hero pair or b-roll move in a walkthrough lane, else of the item's
// stored camera move for the editing format; none without a move.
std::optional<QString> moveGlyph(const ProjectPhoto& item, const MoveBadgeContext& context, RenderFormat editingFormat);
// Writes the 16:9 overlay text for a 16:9 grid, the vertical one for every other; none clears.
// Answers false when no item has the id.
bool setOverlay(Project& project, const std::optional<QString>& text, const QUuid& id, RenderFormat format);
// The text that setOverlay would replace; empty when there is none.
QString overlayText(const Project& project, const QUuid& id, RenderFormat format);

}  // namespace TileCaptions
