#pragma once

#include <QColor>
#include <QSize>
#include <QString>

// Picture-only H.264 clips of flat colour, made at run time: every frame is `left` on its left
// half and `right` on its right half, so a test can tell where a picture went and how it was
// turned.
namespace ColourClips {

struct Options {
    QSize size{160, 90};
    double seconds = 1;
    int frameRate = 30;
    int rotation = 0;  // clockwise quarter turns a player applies
};

// Empty when the clip could not be written.
QString write(const QString& path, QColor left, QColor right, const Options& options = {});
inline QString write(const QString& path, QColor colour, const Options& options = {})
{
    return write(path, colour, colour, options);
}

}  // namespace ColourClips
