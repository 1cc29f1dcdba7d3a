#pragma once

#include "Features/Shared/EditorPanelMakers.h"
#include "Features/Shared/EditorState.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/TrimWindowTarget.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class EditorAI;
class EditorActions;
class EditorHost;
class EditorToolbar;
class GridTabBar;
class InspectorColumn;
class LaneNudge;
class ProjectStore;
class QLabel;
class QSplitter;
class QVBoxLayout;
class RenderCoordinator;
class UndoManager;
struct Project;

// The editor of one listing: the toolbar, the grid tabs over the chosen tab's content, and the
// inspector beside them. It reads the listing from the store and writes it through the host, so
// a write after the host has moved on is dropped. A new editor starts afresh for each listing.
// The grids, film strips and inspector panels come from the makers it is given.
class ProjectEditorView : public ListingEditor {
    Q_OBJECT
public:
    static inline const QString inventoryExplanation = QStringLiteral(
        "The inventory \u2014 every asset, imported and created. Sort and tag the collection here; Delete culls a "
        "bad shot for good (undoable, files on disk untouched). Which shots make each film is decided on the cut "
        "tabs (Cinema \u00B7 Reel \u00B7 Ririv).");

    // What a grid tab shows, top to bottom, and how its media grid is set up.
    struct TabContent {
        bool explanation = false;
        std::optional<RenderFormat> nudgeAndFilmStrip;  // the cut shown over a footage room
        std::optional<RenderFormat> curatingFormat;
        bool isFactory = false;
        std::optional<RenderFormat> buildRoomFormat;

        bool operator==(const TabContent&) const = default;
    };
    static TabContent contentOf(GridTab tab);

    // `undo` is the window's history, or none. The store and host must outlive the editor.
    ProjectEditorView(ProjectStore& store, EditorHost& host, const QUuid& listingID, UndoManager* undo,
                      EditorPanelMakers makers, QWidget* parent = nullptr);
    ~ProjectEditorView() override;

    const QUuid& listingID() const { return m_listingID; }
    // The listing as the store has it now; null once it is gone.
    const Project* listing() const override;
    // Changes the listing; refused (false) once the host holds another listing or none.
    bool write(const std::function<void(Project&)>& change) override;

    // The window's history for snapshot steps (`ListingSnapshotUndo`); none in a window without one.
    UndoManager* undoManager() const override;
    ProjectStore& store() const override { return m_store; }

    const EditorState& state() const override { return m_state; }
    // Every change of the state goes through here, so that what is on screen follows it.
    void editState(const std::function<void(EditorState&)>& change) override;
    SpendLedger* ledger() const override;
    void startRenderFlow(RenderFormatLane lane) override;
    const EditorPanelMakers& makers() const { return m_makers; }
    // The name the beat-hits panel signs with: the listing's agent's card name, else empty.
    QString hitsAgentName() const;
    // The window's title: the listing's name.
    QString title() const;

    EditorToolbar* toolbar() const { return m_toolbar; }
    GridTabBar* tabBar() const { return m_tabBar; }
    InspectorColumn* inspector() const { return m_inspector; }
    QWidget* tabArea() const;
    LaneNudge* laneNudge() const { return m_nudge; }
    QSplitter* splitter() const { return m_split; }
    // Adding media, exporting, rendering, the menu commands and the editor's sheets and alerts.
    EditorActions* actions() const { return m_actions; }
    // The paid model actions: smart trim and the walkthrough order.
    EditorAI* ai() const { return m_ai; }
    // Whether films can be rendered in this build; the render control stays off until then.
    void setRenderingAvailable(bool available);
    // The application's render queue: while it renders, the render control and "Render Current
    // Cut…" do nothing. Without one, nothing ever renders.
    void setRenderCoordinator(RenderCoordinator* coordinator);
    RenderCoordinator* renderCoordinator() const;

signals:
    void titleChanged(const QString& title);

protected:
    void showEvent(QShowEvent* event) override;

private:
    class TabArea;

    void refresh();
    void rebuildTabContent();
    void refreshNudge(const Project& project);

    ProjectStore& m_store;
    EditorHost& m_host;
    QUuid m_listingID;
    EditorPanelMakers m_makers;
    QPointer<UndoManager> m_undo;
    EditorState m_state;
    bool m_renderingAvailable = false;
    QPointer<RenderCoordinator> m_coordinator;
    bool m_rendering = false;
    bool m_showing = false;
    QString m_title;

    EditorToolbar* m_toolbar;
    QSplitter* m_split;
    QWidget* m_gridColumn;
    GridTabBar* m_tabBar;
    TabArea* m_tabArea;
    QVBoxLayout* m_tabLayout;
    InspectorColumn* m_inspector;
    QWidget* m_explanation = nullptr;
    LaneNudge* m_nudge = nullptr;
    QWidget* m_content = nullptr;
    std::optional<GridTab> m_contentTab;
    EditorActions* m_actions = nullptr;
    EditorAI* m_ai = nullptr;
};
