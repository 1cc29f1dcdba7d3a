#pragma once

#include "Features/Shared/GridTab.h"
#include "Features/Shared/InspectorTab.h"
#include "Features/Shared/TrimWindowTarget.h"
#include "Models/Listing/RenderFormat.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class AccessSession;
class Defaults;
struct Project;

// The keys under which the editor keeps the user's choices.
namespace EditorDefaultsKey {
inline const QString lastGridTab = QStringLiteral("editorLastGridTab");          // a grid tab's stored text
inline const QString gridTabOrder = QStringLiteral("gridTabOrder");              // the movable tabs' stored texts
inline const QString trayExpanded = QStringLiteral("deliverablesTrayExpanded");  // Bool
}  // namespace EditorDefaultsKey

// The Clip Factory's counted Prepare All work and what the waiting AI clips would cost.
struct PrepareTally {
    int studioToBake = 0;
    int aiCached = 0;
    int aiWaiting = 0;
    double waitingCost = 0;  // US dollars

    bool operator==(const PrepareTally&) const = default;
};

struct PrepProgress {
    int done = 0;
    int total = 0;

    bool operator==(const PrepProgress&) const = default;
};

// Everything one listing's editor keeps while it is open. A new editor starts from these values;
// nothing here is saved except the last grid tab, the tab order and the tray's state, which live
// in the user's defaults. The widgets read it and write it through the editor, which redraws.
class EditorState {
public:
    // Reads the tab order once, now; the defaults must outlive the state.
    explicit EditorState(Defaults& defaults);

    // --- What is presented ---
    bool showRenderSheet = false;
    bool autoPreviewOnOpen = false;
    RenderFormatLane renderLane = RenderFormatLane::horizontal;
    bool showBudgetWarning = false;
    bool showPreflightSheet = false;
    std::optional<QString> aiBusyMessage;
    std::optional<QString> aiError;
    std::optional<QString> aiToast;
    int aiToastToken = 0;
    bool isTrimming = false;
    int trimDone = 0;
    bool isSmartTrimming = false;
    bool showSmartTrimConfirm = false;
    bool showSavePresetSheet = false;
    bool showCustomLabelSheet = false;
    bool showPropertyLookup = false;
    std::optional<QString> addMediaMessage;

    // --- Tabs and formats ---
    InspectorTab inspectorTab = InspectorTab::listing;
    GridTab gridTab = GridTab::common;
    RenderFormat editingFormat = RenderFormat::horizontal16x9;
    QList<GridTab> movableTabs;
    std::optional<GridTab> draggedTab;

    // --- Panels of the inspector and the Clip Factory ---
    int musicReloadToken = 0;
    std::optional<QString> trackPendingDelete;  // the music file's path
    std::shared_ptr<AccessSession> folderAccess;
    bool showClipStudio = false;
    bool showConformConfirm = false;
    std::optional<QString> conformResult;
    bool conformRunning = false;
    std::optional<PrepProgress> prepProgress;
    std::optional<PrepareTally> prepareTally;
    bool tallyLoading = false;
    QString lastTallyToken;
    int prepareStamp = 0;
    QSet<QUuid> nudgeDismissed;
    std::optional<QUuid> editClipsPhotoID;
    bool aiCutRunning = false;
    std::optional<QString> aiCutStatus;
    bool smartPicking = false;
    std::optional<QString> smartPickNote;
    // Names this editor's Smart Pick steps in the window's undo history; new with every editor.
    QUuid smartPickUndoToken = QUuid::createUuid();

    // --- Kept in the user's defaults ---
    QString lastGridTabRaw() const;
    bool trayExpanded() const;
    void setTrayExpanded(bool expanded);

    // --- Grid tabs ---

    // The user's order of the movable tabs: stored texts that name a tab, in their order, without
    // Inventory; Clip Factory first when missing; the tabs never stored appended. A tab stored
    // twice keeps both places, as a permutation by drag keeps them both.
    static QList<GridTab> loadTabOrder(const Defaults& defaults);
    void saveTabOrder() const;
    // Inventory, then the movable tabs: the tab bar's order.
    QList<GridTab> barTabs() const;

    // Shows the tab. A change takes the editing format of a cut tab, moves the inspector onto a
    // tab the new grid tab offers, and remembers the tab; choosing the tab shown changes nothing.
    void selectGridTab(GridTab tab);
    // Back to the tab last shown, when the stored text names a tab exactly.
    void restoreLastGridTab();

    // A drag may start on any tab but Inventory.
    bool beginTabDrag(GridTab tab);
    // A drag over a tab moves the dragged tab into its place, live and unsaved.
    void tabDragEntered(GridTab hovered);
    // A drop on any tab ends the drag and saves the order of that moment.
    void tabDropped();

    // --- Tab content ---

    // How many stills of the format's cut are not clips yet; none when the cut's nudge is hidden
    // (no still, or dismissed for this listing).
    std::optional<int> laneNudgeCount(const Project& project, RenderFormat format) const;
    static QString laneNudgeText(int stills);
    // "Prepare All ▸": off to the Clip Factory with its inspector.
    void prepareAll();
    void dismissNudge(const QUuid& listingID) { nudgeDismissed.insert(listingID); }
    // The trim window a pending clip request asks for; the request is cleared either way, so the
    // same clip can be asked for again.
    std::optional<TrimWindowTarget> takeTrimRequest(const QUuid& listingID);

private:
    Defaults* m_defaults;
};
