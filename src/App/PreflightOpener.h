#pragma once

#include "Features/Preflight/PreflightView.h"

class ProjectEditorView;

// Connects an editor's pre-flight requests to the review sheet: each opens over the editor on a
// copy of its listing, with the editor's ledger. Install it before the editor is shown, whose
// first refresh then turns its Pre-flight button on.
namespace PreflightOpener {

void install(ProjectEditorView& editor, PreflightView::Services services = PreflightView::Services::builtIn());

}  // namespace PreflightOpener
