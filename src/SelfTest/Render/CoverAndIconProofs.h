#pragma once

#include <QImage>

// Proof images for a person to look at, written into the private temporary base: listing
// covers in both shapes and price tiers, two crops of a wide picture, covers of two and three
// panels and a lower-third caption ("thumb-….png", "lower-third.png"); and the application
// icon master, the favicon master and a small preview ("icon-out"). They compare nothing and
// answer 0 whatever they find. Calling thread.
namespace SelfTest {

int renderThumbnailSample();
int renderAppIcon();

// The icon on a transparent square of `side` pixels: a rounded dark tile (inset unless full
// bleed) with a gold house whose door is a play triangle.
QImage appIcon(int side, bool fullBleed);

}  // namespace SelfTest
