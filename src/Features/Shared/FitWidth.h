#pragma once

class QScrollArea;

// A scroll area whose content is laid out to its width and only ever scrolls up and down. Qt
// scrolls an area sideways to bring a focused control into view whenever its content is wider
// than the view, even with the horizontal scroll bar off, and keeps it there: the panel moves
// and the start of every line is cut at its left edge. Held here, the content never asks for more
// width than the view has (what cannot shrink further is cut at the right, never the left), and
// the horizontal position stays at its start. Call once the area has its widget. Main thread.
namespace FitWidth {

void hold(QScrollArea* scroll);

}  // namespace FitWidth
