#pragma once

#include "Features/Shared/GridTab.h"
#include "Models/Listing/RenderFormat.h"

#include <QToolBar>

class QAction;
class QMenu;
class QToolButton;
struct Project;

// The editor's commands above its content: the assistant's field, Add Media, Sort, Export
// Photos, Presets, Pre-flight and the render control. The buttons only ask; the editor acts.
class EditorToolbar : public QToolBar {
    Q_OBJECT
public:
    // What the listing and the render queue allow.
    struct Enabled {
        bool sort = false;
        bool exportPhotos = false;
        bool preflight = false;
        bool render = false;

        bool operator==(const Enabled&) const = default;
    };
    static Enabled enabledFor(const Project& project, bool rendering);

    // One entry of the render control: its text and the lane it renders.
    struct RenderItem {
        QString title;
        RenderFormatLane lane;

        bool operator==(const RenderItem&) const = default;
    };
    // A cut tab renders its own lane with one button; Inventory and Clip Factory offer a menu of
    // the three lanes. There is no entry for the Ping lane.
    static QList<RenderItem> renderItems(GridTab tab);

    explicit EditorToolbar(QWidget* parent = nullptr);

    // `renderingAvailable`: whether films can be rendered in this build at all. The Sort and
    // Presets menus are off, saying why, while nothing has filled them.
    void refresh(const Project& project, GridTab tab, bool rendering, bool renderingAvailable);
    // Whether a pre-flight sheet opens from Pre-flight; until one does, it is off and says why.
    // Taken at the next refresh.
    void setPreflightAvailable(bool available) { m_preflightAvailable = available; }

    QAction* addMediaAction() const { return m_addMedia; }
    QAction* exportPhotosAction() const { return m_exportPhotos; }
    QAction* preflightAction() const { return m_preflight; }
    QToolButton* sortButton() const { return m_sort; }
    QToolButton* presetsButton() const { return m_presets; }
    QToolButton* renderButton() const { return m_render; }
    // The lanes' menu while the render control is one; empty otherwise.
    QMenu* renderMenu() const { return m_renderMenu; }
    // The menus the sort and preset commands go in.
    QMenu* sortMenu() const;
    QMenu* presetsMenu() const;
    // Where the assistant's field goes.
    QWidget* assistantSlot() const { return m_assistant; }

    // Takes the focus from whatever text field has it, so that the field commits what was typed.
    static void endTextEditing();

signals:
    void addMediaRequested();
    void exportPhotosRequested();
    void preflightRequested();
    void renderRequested(RenderFormatLane lane);

private:
    QToolButton* menuButton(const QString& title, const QString& symbol, const QString& name);
    void setRenderControl(GridTab tab);

    QWidget* m_assistant;
    QAction* m_addMedia;
    QToolButton* m_sort;
    QAction* m_exportPhotos;
    QToolButton* m_presets;
    QAction* m_preflight;
    QToolButton* m_render;
    QMenu* m_renderMenu;
    std::optional<GridTab> m_renderTab;
    bool m_preflightAvailable = false;
};
