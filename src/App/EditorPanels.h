#pragma once

#include "Features/Shared/EditorPanelMakers.h"

class MediaFolderWatch;

// The panels a listing's editor shows, made by the features that draw them: the film strip, the
// media grid with its editing, and the inspector's panels. Main thread.
namespace EditorPanels {

// The strips and grids follow their media's folders through the window's one watch; without
// one, each keeps its own.
EditorPanelMakers builtIn(MediaFolderWatch* folders = nullptr);

}  // namespace EditorPanels
