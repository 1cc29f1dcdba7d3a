#pragma once

class QWidget;

// Gives each wrapped caption of an inspector panel the height its lines need at the width it
// got, and the panel the height of its rows: inside the inspector's scroll area a wrapped label
// otherwise gets too little. Main thread.
namespace CaptionHeights {
void fit(QWidget& panel);
}
