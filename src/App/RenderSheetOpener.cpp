/*
 * Adds a render sheet opener to an editor and marks rendering as available there. A request opens
 * a sheet on the editor's store and the shared render queue, while shot order changes come back
 * through a write callback that goes through the editor and records an undo step. Editor and queue
 * are both held weakly, and if either is gone the request is reported as closed at once.
 */
#include "App/RenderSheetOpener.h"

#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorSheets.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Features/Shared/ListingSnapshotUndo.h"
#include "Services/Composition/RenderCoordinator.h"

#include <QPointer>

namespace RenderSheetOpener {

void install(ProjectEditorView& editor, RenderCoordinator& coordinator, RenderSheet::Services services)
{
    EditorSheets::Openers openers = editor.actions()->sheets()->openers();
    openers.renderSheet = [view = QPointer<ProjectEditorView>(&editor), queue = QPointer<RenderCoordinator>(&coordinator),
                           services](const QUuid& listingID, RenderFormatLane lane, bool autoPreview,
                                     bool overBudgetAllowed, std::function<void()> closed) {
        if (!view || !queue) {
            closed();
            return;
        }
        RenderSheet::Write write = [view](const Project& changed) {
            const Project* before = view ? view->listing() : nullptr;
            if (!before)
                return;
            // The copy is taken before the write, since undo needs the listing as it was and the
            // pointer may show the changed one afterwards.
            const Project snapshot = *before;
            // Only the master order is the sheet's to change; everything else stays as the store has it.
            const bool written = view->write([&changed](Project& listing) { listing.photos = changed.photos; });
            // Undo is recorded only for a write that succeeded, so no step stands for a change
            // that never happened.
            if (written && view->undoManager())
                ListingSnapshotUndo::push(*view->undoManager(), view->store(), snapshot, QStringLiteral("Reorder Shots"));
        };
        auto* sheet = new RenderSheet(view->store(), *queue, listingID, lane, autoPreview, std::move(write), services, view);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        // The allowance is passed on before the sheet opens, so it already holds when the user
        // first sees it.
        if (overBudgetAllowed)
            sheet->allowOverBudget();
        QObject::connect(sheet, &QDialog::finished, sheet, [closed = std::move(closed)] { closed(); });
        sheet->open();
    };
    editor.actions()->setOpeners(std::move(openers));
    // Comes after the openers are set, so a render request finds its sheet as soon as rendering is
    // offered.
    editor.setRenderingAvailable(true);
}

}  // namespace RenderSheetOpener
