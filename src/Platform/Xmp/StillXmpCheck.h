// Platform/Xmp: a still's tags (XMP): read in the still reader, checked and written beside it.
// Uses the top, Files and Stills (the still reader's door).
#pragma once

#include "Platform/ImageError.h"
#include "Platform/Files/OpenedFile.h"

#include <expected>

// Exiv2 hands a still's XMP packet to the XMP toolkit without asking what it costs, and the
// toolkit's cost grows as the square of the properties one node holds: a 1×1 PNG of 20,000
// attributes took seven seconds, a packet of the size the program reads about half an hour.
// This finds, in one pass over the file read in chunks, every packet the library could decode
// (plain text in any container, UTF-16 and UTF-32 included, and in a PNG the text it inflates or
// unhexes first) and refuses the still when they cost more than the toolkit reads in bounded time.
namespace StillXmpCheck {

// Fails, about the file's path, when the still's packets crowd their nodes past
// XmpCrowding::kBudget together, when one does not end within Xmp::kMaxPacketBytes, or when it
// holds more packets, or (a PNG) more compressed text, than a real one.
std::expected<void, ImageError> check(const OpenedFile& file);

}  // namespace StillXmpCheck
