#pragma once

// How an animation segment moves from its start value to its end value: linear, or one of the
// standard cubic curves (ease-in 0.42, 0, 1, 1; ease-out 0, 0, 0.58, 1; ease-in-ease-out 0.42,
// 0, 0.58, 1), or one of the two steeper curves the disclosure seal opens and closes with
// (sharp ease-out 0.16, 1, 0.3, 1: most of the way at once, then a long settle; sharp ease-in
// 0.5, 0, 0.84, 0: a slow start, then all the way at the end).
enum class TimingCurve { linear, easeIn, easeOut, easeInEaseOut, sharpEaseOut, sharpEaseIn };

namespace TimingCurves {

// The progress of a segment `fraction` (0…1) of the way through its time; clamped to 0…1.
double progress(TimingCurve curve, double fraction);

}  // namespace TimingCurves
