#pragma once

#include <QList>
#include <QString>

class ProjectEditorView;
class QWidget;

// The panels of the editor's inspector, by the name the inspector gives each tab's panel
// (`InspectorTabs::panelName`). A panel is the content of the inspector's scrolling area: it is
// made afresh each time its tab is chosen, reads the listing and the editor's state through the
// editor, writes every edit through `ProjectEditorView::write`, and follows later changes itself
// by redrawing on `ProjectEditorView::refreshed`.
namespace InspectorPanels {

using Maker = QWidget* (*)(ProjectEditorView& editor);

struct Entry {
    QString name;
    Maker make;
};

// Every panel the inspector knows, one row each.
const QList<Entry>& entries();

// The panel of that name for the editor; null when no panel is known by that name, and the
// inspector then shows an empty area named for it.
QWidget* make(const QString& name, ProjectEditorView& editor);

}  // namespace InspectorPanels
