// Platform/Svg: an SVG document's checks, and its drawing in the drawing program through its door.
// Uses the top and Readers (the runner) alone.
#pragma once

#include "Platform/ImageError.h"

#include <QByteArray>

#include <optional>

// The reading of an SVG document that decides whether a renderer may see it: nothing in it
// points outside itself, and nothing asks more work than SvgLimits allows (see SvgImage for
// what is refused). Pure; any thread.
namespace SvgCheck {

// Nothing when the plain (inflated) document may be drawn; else why not.
std::optional<ImageError> check(const QByteArray& document);

}  // namespace SvgCheck
