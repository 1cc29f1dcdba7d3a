/*
 * Adds a pre-flight opener to an editor, which shows the review sheet over it and carries a
 * requested fix back into the editor's state. A request copies the listing into a new sheet; when
 * the user picks a finding to fix, its tab is mapped to a grid tab and perhaps an inspector tab,
 * and keyboard focus follows once the event loop has turned. The editor is held weakly, since
 * requests arrive long after the opener was installed.
 */
#include "App/PreflightOpener.h"

#include "Features/MediaGrid/GridTileCanvas.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorSheets.h"
#include "Features/ProjectEditor/InspectorColumn.h"
#include "Features/ProjectEditor/ProjectEditorView.h"

#include <QPointer>
#include <QTimer>

namespace {

// The control of the area that Tab would reach first, or the first of that accessible name.
void focusIn(QWidget* area, const QString& name)
{
    if (!area)
        return;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // area, and widgets outside it are skipped.
    for (QWidget* next = area->nextInFocusChain(); next && next != area; next = next->nextInFocusChain()) {
        if (area->isAncestorOf(next) && next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)
            && (name.isEmpty() || next->accessibleName() == name)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // When no usable control has that name, one more pass takes the first control of any name; the
    // empty name stops it from recurring again.
    if (!name.isEmpty())
        focusIn(area, QString());
}

}  // namespace

namespace PreflightOpener {

void install(ProjectEditorView& editor, PreflightView::Services services)
{
    // The set is copied, changed in one entry and handed back whole, so openers installed earlier
    // stay in place.
    EditorSheets::Openers openers = editor.actions()->sheets()->openers();
    openers.preflight = [view = QPointer<ProjectEditorView>(&editor), services](const Project& listing,
                                                                                 std::function<void()> closed) {
        if (!view) {
            closed();
            return;
        }
        auto* sheet = new PreflightView(listing, view->store(), view->ledger(), services, view);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(sheet, &PreflightView::fixRequested, view, [view](PreflightFinding::Tab tab) {
            const PreflightView::Destination place = PreflightView::destination(tab);
            view->editState([&](EditorState& state) {
                state.selectGridTab(place.grid);
                // A destination without an inspector tab leaves the inspector as the user had it,
                // and focus then goes to the tiles.
                if (place.inspector)
                    state.inspectorTab = *place.inspector;
            });
            // Once the sheet has gone and the tab's content is on screen, the keys go to it.
            QTimer::singleShot(0, view, [view, inspector = place.inspector.has_value(), control = place.control] {
                if (inspector)
                    focusIn(view->inspector()->panel(), control);
                else if (auto* tiles = view->tabArea()->findChild<GridTileCanvas*>())
                    tiles->setFocus(Qt::OtherFocusReason);
            });
        });
        QObject::connect(sheet, &QDialog::finished, sheet, [closed = std::move(closed)] { closed(); });
        sheet->open();
    };
    editor.actions()->setOpeners(std::move(openers));

}

}  // namespace PreflightOpener
