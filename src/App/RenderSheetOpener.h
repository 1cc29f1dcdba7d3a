#pragma once

#include "Features/Render/RenderSheet.h"

class ProjectEditorView;
class RenderCoordinator;

// Connects an editor's render road to the render sheet: the editor's requests open the sheet
// over it for its listing, and the sheet's shot reordering is written through the editor as one
// undoable step. Also tells the editor that it can render from now on.
namespace RenderSheetOpener {

void install(ProjectEditorView& editor, RenderCoordinator& coordinator,
             RenderSheet::Services services = RenderSheet::Services::builtIn());

}  // namespace RenderSheetOpener
