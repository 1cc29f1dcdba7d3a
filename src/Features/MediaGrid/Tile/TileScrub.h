#pragma once

#include <optional>

// Hover scrubbing over a video tile: where the line goes and which frame shows.
namespace TileScrub {

// The line's place: x held to 0 … width.
double lineX(double x, double width);
// The frame under x, spread evenly over the box; none before the box is measured or without
// frames. Rounds halves away from zero (x = 150 of 300 over twelve frames gives 6).
std::optional<int> frameIndex(double x, double width, int frameCount);

}  // namespace TileScrub
