#pragma once

#include "Features/ProjectLibrary/LibraryGlyph.h"

#include <QColor>
#include <QString>

struct Project;

// What a listing's row says of its media: a picture, its colour, a line and a tooltip.
struct MediaSummary {
    LibraryGlyph::Kind icon;
    QColor color;
    QString text;
    QString help;

    static MediaSummary of(const Project& project);

    // The row's palette, shared with the row's busy line.
    static QColor secondary();
    static QColor blue();
    static QColor purple();
    static QColor teal();

    bool operator==(const MediaSummary&) const = default;
};
