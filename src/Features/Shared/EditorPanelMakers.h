#pragma once

#include "Features/Shared/GridMode.h"
#include "Models/Listing/RenderFormat.h"

#include <QString>

#include <functional>

class ListingEditor;
class QWidget;

// How a listing's editor gets the panels other features draw: the application fills these when it
// builds an editor, so the editor and the panels never include each other. A maker that is not
// given leaves its place empty. Main thread.
struct EditorPanelMakers {
    // The film strip of one cut, over the tab's footage room, made as a child of `parent`.
    std::function<QWidget*(ListingEditor& editor, RenderFormat cut, QWidget* parent)> filmStrip;
    // A tab's media grid with its editing attached; it asks the editor for trim windows.
    std::function<QWidget*(ListingEditor& editor, const GridInputs& inputs)> mediaGrid;
    // The inspector's panel by the name the inspector gives the chosen tab's panel; null when no
    // panel is known by that name.
    std::function<QWidget*(const QString& name, ListingEditor& editor)> inspectorPanel;
};
