#pragma once

#include <optional>
#include <string>
#include <string_view>

// Exiv2's XMP toolkit reads a character reference of two hex digits as a space ("&#x26;" reads
// " ", not "&"), and does so before it parses, so in a CDATA section too; it reads decimal ones as
// XML does. Packets are handed to it with their hex references written in decimal, so every
// reference, and every CDATA section, means what XML says. Pure; any thread.
namespace XmpReferences {

// The packet with every hex reference to a character XML allows written in decimal, and every
// CDATA section that holds what looks like one written as escaped text (comments, instructions
// and declarations are left as they are); none when there is nothing to rewrite, or the packet is
// in UTF-16 or UTF-32.
std::optional<std::string> decimal(std::string_view packet);

}  // namespace XmpReferences
