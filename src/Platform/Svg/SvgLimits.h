#pragma once

#include <QtGlobal>

// The most work one SVG document may ask of the renderer, counted before the renderer sees it.
// Qt's renderer has no bounds of its own worth the name: its style matching is rules times
// elements, its reader compares each attribute with every one before it, <use> fans out
// through whatever it names, and each inline picture is decoded whole at the size it declares.
// Some eighty thousand real icons are all within them (the largest holds 2 MB of path data,
// traced from a picture). What they cannot bound is the filling of each
// shape, which grows with its area and its edges: a few thousand large shapes crossing
// themselves still take seconds to draw.
struct SvgLimits {
    // The most a document may hold, compressed or inflated.
    static constexpr qsizetype kMaxDocumentBytes = 16 * 1024 * 1024;
    // Elements of the document and every document embedded in it.
    static constexpr qsizetype kMaxElements = 10'000;
    // Elements drawn once every <use> stands for what it names.
    static constexpr qint64 kMaxDrawnElements = 20'000;
    static constexpr qsizetype kMaxUses = 2'000;
    // Elements within one another, counting each <use> as the element it names.
    static constexpr int kMaxDepth = 200;
    // The document's own <svg> and one within it. The renderer stretches a nested <svg>
    // over the whole picture again, so each level multiplies what every shape inside costs to
    // draw (twenty circles inside four levels take twenty seconds); no real icon nests one.
    static constexpr int kMaxNestedSvg = 2;
    static constexpr qsizetype kMaxAttributesPerElement = 256;
    // Characters of path data (d, points) in all: real icons traced from pictures hold
    // megabytes.
    static constexpr qsizetype kMaxPathData = 4 * 1024 * 1024;

    // Style text weighs one per rule and one per word in it; the renderer matches every rule
    // against every element, reading its class as it goes.
    static constexpr qint64 kMaxStyleWeight = 10'000;
    static constexpr qint64 kMaxStyleWork = 10'000'000;  // weight × (elements + class characters)

    // Pictures inline, and the pixels they declare (each is decoded whole when read).
    static constexpr qsizetype kMaxInlinePictures = 64;
    static constexpr qint64 kMaxInlinePixels = qint64(4096) * 4096;

    // Internal entities, as Illustrator declares its namespaces (and, in its older versions,
    // every style): short and plain text.
    static constexpr qsizetype kMaxEntities = 1024;
    static constexpr qsizetype kMaxEntityText = 256;
};
