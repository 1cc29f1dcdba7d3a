#pragma once

#include <QImage>

#include <functional>

// A segment's picture drawn anew for each frame: seconds since the segment's start → the frame
// (null: nothing is drawn for that frame). The frame writer draws several frames at once, so a
// frame source is called from several threads at the same time and must allow it; a source
// that cannot is wrapped by `FrameSourcePool`.
using FrameSource = std::function<QImage(double)>;
