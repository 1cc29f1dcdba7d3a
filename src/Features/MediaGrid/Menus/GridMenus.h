#pragma once

#include "Features/MediaGrid/Menus/MenuEntry.h"
#include "Models/Listing/BRollMove.h"
#include "Models/Listing/MotionStyle.h"

#include <QUuid>

#include <functional>
#include <optional>

class GridBulkEdits;
class GridListing;
class GridSurface;
struct Project;
struct ProjectPhoto;

// What a grid's menus act through. The editors a menu opens are optional: a grid that cannot
// open one leaves its item without effect.
struct GridMenuContext {
    GridListing* listing = nullptr;
    GridSurface* surface = nullptr;
    GridBulkEdits* edits = nullptr;
    std::function<void(const QUuid&)> autoPick;  // "AI Cut" on one clip
    std::function<void(const QUuid&)> openPrompt;
    std::function<void(const QUuid&)> openPreview;
    std::function<void(const QUuid&)> openReframe;
    std::function<void(const QUuid&)> openCustomOverlay;
    std::function<void()> showHeroPairGuide;
    std::function<void()> showBRollMoveGuide;
};

// The grid's context menus, built afresh from the listing each time one opens.
namespace GridMenus {

inline const QString deletePhotoStep = QStringLiteral("Delete Photo");
inline const QString deleteClipStep = QStringLiteral("Delete Clip");

// The menu of one tile, for the grid's mode and the item's kind; empty for an unknown item.
MenuEntries itemMenu(const GridMenuContext& context, const QUuid& id);
// The menu of a selection of several items.
MenuEntries selectionMenu(const GridMenuContext& context);

// A still's AI clip: the hero pair it leads or the pair it is the partner of, its b-roll move, and
// the two guides. Candidates are the Clip Factory's own stills there, else the film's of the
// editor's format.
MenuEntries aiCinematicMenu(const GridMenuContext& context, const ProjectPhoto& still);

// Shared pieces: the camera styles a person may pick for several items (never the custom
// prompt), with parallax on and off; the twenty zones as "K — Kitchen".
MenuEntries motionChoices(const std::function<void(MotionStyle)>& pick, const std::function<void(bool)>& parallax);
// The b-roll moves as "Push in", "Pull back" and a submenu per pair of moves, `current` checked.
// The first move ever picked from any such tree also opens the b-roll move guide once.
MenuEntries bRollMoveTree(const std::function<void(BRollMove)>& pick, const std::function<void()>& showGuide,
                          std::optional<BRollMove> current = std::nullopt);
MenuEntries zoneChoices(const std::function<void(const QString&)>& pick);
// "None", "Just Listed", "Open House" and, when the listing has one, "Address".
MenuEntries overlayChoices(const Project& project, const std::function<void(const std::optional<QString>&)>& pick);

}  // namespace GridMenus
