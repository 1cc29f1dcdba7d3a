#pragma once

#include "Platform/Xmp/Xmp.h"

// What the properties of an XMP packet cost the XMP toolkit to read, counted in one pass over the
// text before any parse. The toolkit looks through a node's properties for a duplicate as it adds
// each one, so a node's cost grows as the square of what it holds: a sidecar of one element with
// 70,000 attributes took minutes.
namespace XmpCrowding {

// What one node of Xmp::kMaxProperties costs; more in one packet (or one still) is refused.
inline constexpr qsizetype kBudget = Xmp::kMaxProperties * Xmp::kMaxProperties;

struct Reach {
    qsizetype length = 0;  // bytes of the text counted
    bool closed = false;   // the first element ended within them
};

// Adds to `cost` what the text's nodes cost (the fields of an rdf:Description are its parent's,
// so the top-level descriptions together make one node; array items are not looked through) and
// stops as soon as the cost passes kBudget. With firstElementOnly it also stops where the text's
// first element closes.
Reach count(const char* text, qsizetype length, qsizetype& cost, bool firstElementOnly);

// Whether one packet costs more than kBudget.
bool tooCrowded(const char* text, qsizetype length);

}  // namespace XmpCrowding
