#pragma once

#include <QImage>

// A timed text drawn once at output pixel size, shown from start to end (seconds on the film's
// clock) by the compositor or the frame writer.
struct RenderedTextSpan {
    QImage image;
    double start = 0;
    double end = 0;
};
