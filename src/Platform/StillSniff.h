#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>

// What the first bytes of a raster picture say it is, and the size its header declares, read by
// our own linear look at them and never by an image reader: for the checks made before a picture
// reaches one (the pictures inside an SVG, whose drawing the program bounds by their area).
// Pure; any thread.
namespace StillSniff {

struct Sniffed {
    QByteArray format;  // "jpeg", "png", "gif", "bmp", "webp"; empty when none of these
    QSize declared;     // invalid when the header does not say, or is cut short
};

Sniffed sniff(QByteArrayView bytes);

}  // namespace StillSniff
