#include "App/EditorPanels.h"

#include "Features/FilmStrip/FilmStripView.h"
#include "Features/Inspector/InspectorPanels.h"
#include "Features/MediaGrid/Editing/GridEditing.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/ProjectEditor/FactoryPanel.h"
#include "Features/Shared/InspectorTab.h"
#include "Features/Shared/ListingEditor.h"
#include "Models/Listing/Project.h"

namespace EditorPanels {

EditorPanelMakers builtIn()
{
    EditorPanelMakers makers;
    makers.filmStrip = [](ListingEditor& editor, RenderFormat cut, QWidget* parent) -> QWidget* {
        auto* film = new FilmStripView(
            {[&editor] { return editor.listing(); },
             [&editor](const Project& changed) { return editor.write([&](Project& project) { project = changed; }); }},
            cut, &editor.store(), editor.undoManager(), parent);
        film->setLedgerSource([&editor] { return editor.ledger(); });
        return film;
    };
    // A new grid for each tab, so nothing of one tab's selection carries over.
    makers.mediaGrid = [](ListingEditor& editor, const GridInputs& inputs) -> QWidget* {
        auto* grid = new MediaGridView(
            MediaGridBinding{&editor.store(), [&editor] { return editor.listing(); },
                             [&editor](const std::function<void(Project&)>& change) { return editor.write(change); },
                             editor.undoManager()},
            inputs);
        GridEditing::attach(*grid);
        QObject::connect(grid, &MediaGridView::trimWindowRequested, &editor, &ListingEditor::trimWindowRequested);
        return grid;
    };
    makers.inspectorPanel = [](const QString& name, ListingEditor& editor) -> QWidget* {
        if (name == InspectorTabs::panelName(InspectorTab::factory, RenderFormat::horizontal16x9))
            return new FactoryPanel(editor);
        return InspectorPanels::make(name, editor);
    };
    return makers;
}

}  // namespace EditorPanels
