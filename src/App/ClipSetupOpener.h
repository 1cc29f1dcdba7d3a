#pragma once

class ProjectEditorView;

// Connects an editor's "Fabricate Clips…" to the clip setup sheet of the format it shows: the
// sheet opens window-modal over the editor with the listing's clip render queue, the month's
// ledger, the render cache, the camera-move editor and the desktop's mail program. Install it
// before the editor is shown.
namespace ClipSetupOpener {

void install(ProjectEditorView& editor);

}  // namespace ClipSetupOpener
