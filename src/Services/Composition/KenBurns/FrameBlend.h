#pragma once

#include <QImage>
#include <QPoint>

// Full-frame blends that Qt's painter does several times slower than a frame can afford. Frames
// and sources are RGB32 or premultiplied ARGB32 (anything else is left undrawn); only `frame` is
// touched, so any number of threads may blend into their own frames at once.
namespace FrameBlend {

// Blends `tile`, its top-left corner at `origin` in the frame, in overlay mode at `opacity`: dark
// parts of the tile darken the frame's dark tones, light parts lighten its light ones.
void overlay(QImage& frame, const QImage& tile, QPoint origin, double opacity);

}  // namespace FrameBlend
