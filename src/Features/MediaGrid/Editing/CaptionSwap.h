#pragma once

#include "Models/Listing/RenderFormat.h"

#include <QUuid>

struct Project;

// A caption dragged from one tile of a curated lane onto another: the two items exchange the
// text and subtitle of that lane's frame shape. Text and subtitle travel together, an absent one
// as absent; the other caption pair and every other field stay.
namespace CaptionSwap {

// Answers whether anything changed hands: nothing for one id twice or an id that names no item.
bool swap(Project& project, RenderFormat curatingFormat, const QUuid& a, const QUuid& b);

}  // namespace CaptionSwap
