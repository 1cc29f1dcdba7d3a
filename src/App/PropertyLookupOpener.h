#pragma once

class ProjectEditorView;

// Connects an editor's "Look Up Property…" to the lookup sheet: it opens over the editor for the
// editor's listing, with the web page, the inspector's facts editor writing through the editor,
// and the desktop's browser. Install it before the editor is shown.
namespace PropertyLookupOpener {

void install(ProjectEditorView& editor);

}  // namespace PropertyLookupOpener
