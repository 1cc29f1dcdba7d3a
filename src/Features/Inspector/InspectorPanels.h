#pragma once

#include <QList>
#include <QString>

class ListingEditor;
class QWidget;

// The panels of the editor's inspector, by the name the inspector gives each tab's panel
// (`InspectorTabs::panelName`). A panel is the content of the inspector's scrolling area: it is
// made afresh each time its tab is chosen, reads the listing and the editor's state through the
// editor, writes every edit through `ListingEditor::write`, and follows later changes itself
// by redrawing on `ListingEditor::refreshed`.
namespace InspectorPanels {

using Maker = QWidget* (*)(ListingEditor& editor);

struct Entry {
    QString name;
    Maker make;
};

// Every panel the inspector knows, one row each.
const QList<Entry>& entries();

// The panel of that name for the editor; null when no panel is known by that name, and the
// inspector then shows an empty area named for it.
QWidget* make(const QString& name, ListingEditor& editor);

}  // namespace InspectorPanels
