#pragma once

class ProjectStore;
class ReferenceCanvas;

// The reference canvas of the main window's detail column, drawing the tiles' own badges and
// following whether the store holds any listing. Main thread.
namespace ReferenceCanvasMaker {

ReferenceCanvas* make(ProjectStore& store);

}  // namespace ReferenceCanvasMaker
