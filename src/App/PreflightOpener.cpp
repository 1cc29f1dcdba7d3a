#include "App/PreflightOpener.h"

#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorSheets.h"
#include "Features/ProjectEditor/ProjectEditorView.h"

#include <QPointer>

namespace PreflightOpener {

void install(ProjectEditorView& editor, PreflightView::Services services)
{
    EditorSheets::Openers openers = editor.actions()->sheets()->openers();
    openers.preflight = [view = QPointer<ProjectEditorView>(&editor), services](const Project& listing,
                                                                                 std::function<void()> closed) {
        if (!view) {
            closed();
            return;
        }
        auto* sheet = new PreflightView(listing, view->store(), view->ledger(), services, view);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(sheet, &QDialog::finished, sheet, [closed = std::move(closed)] { closed(); });
        sheet->open();
    };
    editor.actions()->setOpeners(std::move(openers));

}

}  // namespace PreflightOpener
