#pragma once

#include <QColor>
#include <QSize>
#include <QString>

// H.264 clips of flat colour, made at run time: every frame is `left` on its left
// half and `right` on its right half, so a test can tell where a picture went and how it was
// turned. They have no sound unless asked for.
namespace ColourClips {

struct Options {
    QSize size{160, 90};
    double seconds = 1;
    int frameRate = 30;
    int rotation = 0;  // clockwise quarter turns a player applies
    double soundSeconds = 0;  // a quiet tone this long beside the picture; 0: picture only
};

// Empty when the clip could not be written.
QString write(const QString& path, QColor left, QColor right, const Options& options = {});
inline QString write(const QString& path, QColor colour, const Options& options = {})
{
    return write(path, colour, colour, options);
}

}  // namespace ColourClips
