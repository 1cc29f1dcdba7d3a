#pragma once

#include "Features/Shared/InspectorTab.h"

#include <QHash>
#include <QWidget>

class DeliverablesTray;
class EditorState;
class FolderTabButton;
class ProjectEditorView;
class QHBoxLayout;
class QVBoxLayout;
struct Project;

// The editor's right-hand column: folder tabs for the inspector tabs the grid tab offers, the
// chosen tab's name under it, the chosen tab's panel, and the deliverables tray at the bottom.
// A panel is made afresh each time its tab is chosen, by the editor's panel maker; without an
// editor (or a maker) every panel is an empty area named for it.
class InspectorColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int leastWidth = 300;
    static constexpr int idealWidth = 340;
    static constexpr int mostWidth = 500;

    explicit InspectorColumn(EditorState& state, ProjectEditorView* editor = nullptr, QWidget* parent = nullptr);

    // Shows the state's offered tabs, choice and dots for the listing; the panel is made anew only
    // when the panel to show changes.
    void refresh(const Project& project);

    QList<FolderTabButton*> folderTabs() const;
    // The area of the chosen panel; its accessible name says which panel.
    QWidget* panel() const { return m_panel; }
    DeliverablesTray* deliverablesTray() const { return m_tray; }
    // The chosen tab's name, as written under the folder tabs.
    QString caption() const;

signals:
    void stateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class CaptionRow;

    void showPanel(const QString& name);

    EditorState& m_state;
    ProjectEditorView* m_editor;
    QHBoxLayout* m_tabsRow;
    CaptionRow* m_captions;
    QVBoxLayout* m_formArea;
    QWidget* m_panel = nullptr;
    DeliverablesTray* m_tray;
    QHash<InspectorTab, FolderTabButton*> m_buttons;
    QColor m_wash;
};
