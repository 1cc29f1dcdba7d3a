#pragma once

#include <QImage>
#include <QStringList>

// The depth feature end to end on the model the settings name (none ships with the
// application): the model runs on a synthetic gradient and gives a normalised map on its own
// grid; the render pipeline gives a still a parallax frame source only when its switch is on,
// with frames at the render size. Both work in memory; the parallax routine reads the image the
// user names and may fill the depth cache. Calling thread; answers 0, 1 after a "FAILED: " line,
// or 2 after the usage line.
namespace SelfTest {

int runDepthModel();
// Reads the argument after "--selftest-parallaxwire" as the image path.
int runParallaxWire(const QStringList& arguments);

// 8 × 8 pixels, every byte 200 (alpha included).
QImage blank();

}  // namespace SelfTest
