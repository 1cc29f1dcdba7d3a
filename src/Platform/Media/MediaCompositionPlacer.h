#pragma once

// Internal to the media layer: a decoded picture of any planar Y'CbCr format (10-bit 4:2:0 as
// phones record it, full range, 4:2:2…) placed onto a frame's 4:2:0 planes in one pass, cropped,
// scaled either way and quarter-turned as its layer shows it, with no round trip through RGB.

#include <QSize>
#include <QTransform>

struct AVFrame;

namespace MediaCompositionPlacer {

// Whether `picture` can be placed on planes of `frame` by `toFrame` (its pixels into the frame's):
// its colours BT.709 (untagged HD counts as such), its format one the scaler reads, and the
// transform a scale and a move, quarter turns and mirrors allowed, that covers the whole frame.
bool suits(const AVFrame& picture, const QTransform& toFrame, QSize frame);

// Places `picture` onto `into` (planar 4:2:0 of the frame's size) as suits() allows, scaled by
// an antialiasing filter; false when it does not suit or memory ran out. Any thread, several at
// once: each keeps its own scaler.
bool place(const AVFrame& picture, const QTransform& toFrame, AVFrame& into);

}  // namespace MediaCompositionPlacer
