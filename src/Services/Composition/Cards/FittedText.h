#pragma once

#include "Services/Composition/Cards/TypesetLine.h"

#include <QList>
#include <QString>

#include <functional>

// A caption's text fitted into a width as titles are: shrunk step by step down to a floor; when
// one line still does not fit, wrapped at a space onto more lines, as large as they then fit;
// and when even the floor is too large for that, cut short with "…" at the end of its last
// line, so the text never runs past its box. Pure; any thread.
struct FittedText {
    // How a text is set at a size: font, colour and letter spacing follow the size.
    using Face = std::function<TypesetLine(const QString& text, double size)>;

    struct Rules {
        double start = 0;       // the size tried first
        double floor = 0;       // no shrinking once the size is at or below it
        double step = 0.92;     // each shrink multiplies the size by this
        bool clampToFloor = false;  // a shrink never goes below the floor (else it may end one step below)
        double maxWidth = 0;
        int maxLines = 2;
    };

    QList<TypesetLine> lines;   // top to bottom; empty only for an empty text
    QList<qsizetype> offsets;   // where each line starts in the text (UTF-16)
    double size = 0;
    bool elided = false;        // the last line ends in "…" in place of the rest

    static FittedText fit(const QString& text, const Face& face, const Rules& rules);

    double width() const;                // of the widest line
    double height(double lineGap) const; // the lines stacked with that gap between them
};
