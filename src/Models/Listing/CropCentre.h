#pragma once

// A 9:16 crop centre c is where the window's centre sits over the picture's width (0 left edge,
// 1 right edge). A camera move places its window by the room left beside it instead (0 the
// left-most window, 1 the right-most), so a move made from a crop centre maps c through here, and
// the strip that showed the window and the film that uses it frame the same picture. A stored
// pan's centres are not mapped: they were always the move's own. Pure.
namespace CropCentre {

// q of a 9:16 window as tall as a 16:9 picture: half the window's width over the picture's.
inline constexpr double wideHalfWindow = 81.0 / 512.0;

// cx = (c − q) / (1 − 2q) with c first kept where the window fits (q…1 − q); 0.5 when the window
// leaves no room (q ≥ 0.5) or q is not a fraction.
double moveCentre(double centre, double halfWindow = wideHalfWindow);

}  // namespace CropCentre
