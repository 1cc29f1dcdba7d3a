#pragma once

#include "Features/Shared/EditorPanelMakers.h"

// The panels a listing's editor shows, made by the features that draw them: the film strip, the
// media grid with its editing, and the inspector's panels. Main thread.
namespace EditorPanels {

EditorPanelMakers builtIn();

}  // namespace EditorPanels
