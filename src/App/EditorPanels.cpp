/*
 * Builds the set of functions that create the editor's film strip, media grid and inspector
 * panels. A maker receives the editor when a panel is wanted; the strip and the grid are wired to
 * it through lambdas that read and write its listing on demand. Those lambdas hold the editor by
 * reference, so it must outlive the panels.
 */
#include "App/EditorPanels.h"

#include "App/GridSheets.h"
#include "Features/BeatHits/BeatHitsPanel.h"
#include "Features/Captions/CaptionsPanel.h"
#include "Features/Blueprints/BlueprintManagerSheet.h"
#include "Features/Covers/CoversTab.h"
#include "Features/FilmStrip/FilmStripView.h"
#include "Features/Inspector/InspectorPanels.h"
#include "Features/MediaGrid/Editing/GridEditing.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/ProjectEditor/FactoryPanel.h"
#include "Features/Shared/InspectorTab.h"
#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/MediaFolderWatch.h"
#include "Models/Listing/Project.h"

#include <QPointer>

namespace EditorPanels {

EditorPanelMakers builtIn(MediaFolderWatch* folders)
{
    EditorPanelMakers makers;
    // Copied into the makers as a guarded pointer: a panel made after the watch was destroyed gets
    // null, not a stale address.
    const QPointer<MediaFolderWatch> watch(folders);
    makers.filmStrip = [watch](ListingEditor& editor, RenderFormat cut, QWidget* parent) -> QWidget* {
        // The strip hands back a whole changed listing, which replaces the editor's, while the
        // grid further down passes functions that change it in place.
        auto* film = new FilmStripView(
            {[&editor] { return editor.listing(); },
             [&editor](const Project& changed) { return editor.write([&](Project& project) { project = changed; }); },
             watch.data()},
            cut, &editor.store(), editor.undoManager(), parent);
        film->setLedgerSource([&editor] { return editor.ledger(); });
        film->setManagerOpener([film, &editor](std::function<void()> closed) {
            auto* sheet = new BlueprintManagerSheet(editor.store(), film);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            // finished comes for acceptance and rejection alike, so the caller's closed function
            // runs either way.
            QObject::connect(sheet, &QDialog::finished, sheet, [closed = std::move(closed)] { closed(); });
            sheet->open();
        });
        return film;
    };
    // A new grid for each tab, so nothing of one tab's selection carries over.
    makers.mediaGrid = [watch](ListingEditor& editor, const GridInputs& inputs) -> QWidget* {
        auto* grid = new MediaGridView(
            MediaGridBinding{&editor.store(), [&editor] { return editor.listing(); },
                             [&editor](const std::function<void(Project&)>& change) { return editor.write(change); },
                             editor.undoManager(), watch.data()},
            inputs);
        GridSheets::install(editor, *grid, GridEditing::attach(*grid));
        QObject::connect(grid, &MediaGridView::trimWindowRequested, &editor, &ListingEditor::trimWindowRequested);
        return grid;
    };
    makers.inspectorPanel = [](const QString& name, ListingEditor& editor) -> QWidget* {
        if (name == QLatin1String("Thumbnail panel"))
            return CoversTab::make(editor);
        if (name == InspectorTabs::panelName(InspectorTab::factory, RenderFormat::horizontal16x9))
            return new FactoryPanel(editor);
        // Asked after the two panels above and before the two below; a null answer lets the search
        // go on. A name that none of them takes ends as null.
        if (QWidget* panel = InspectorPanels::make(name, editor))
            return panel;
        if (name == QStringLiteral("Beat hits panel"))
            return BeatHitsPanel::make(editor);
        if (name == QStringLiteral("Captions panel"))
            return CaptionsPanel::make(editor);
        return nullptr;
    };
    return makers;
}

}  // namespace EditorPanels
