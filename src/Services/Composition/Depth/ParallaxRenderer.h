#pragma once

#include "Services/Composition/Depth/DepthMap.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

class QThreadPool;

// A slow push into a still in which nearer parts of the picture grow faster than farther ones,
// so the still seems filmed by a camera drifting in. Immutable once made: one renderer may serve
// frames to any number of threads at once.
struct ParallaxRenderer {
    // The longest side a working image is given: frames are drawn from it on the processor.
    static constexpr int kMaxWorkingSide = 2200;

    QByteArray work;  // workW × workH pixels of red, green, blue, alpha (premultiplied), rows top first, no padding
    int workW = 1;
    int workH = 1;
    DepthMap depth;     // any grid; it covers the same picture as the working image
    QSizeF renderSize;  // the whole pixels of it are the frame's size
    double pushAmp = 0;      // how much the whole picture grows from t = 0 to t = 1
    double parallaxAmp = 0;  // how much more near parts grow than far ones
    double overscan = 1;     // enlargement beyond just covering the frame

    // The frame at normalised time t (callers pass 0…1; t is not clamped): the working image
    // covering the frame times overscan, pushed in by 1 + pushAmp × t and grown by depth with
    // strength parallaxAmp × t. Premultiplied ARGB32; null when the frame is under one pixel
    // either way. Rows are spread over `pool` (the application's pool when none); the pixels are
    // the same whatever the number of workers.
    QImage frame(double t, QThreadPool* pool = nullptr) const;

    // A renderer of `still` as every caller prepares one: the working image at workingSize.
    static ParallaxRenderer prepare(const QImage& still, DepthMap depth, QSizeF renderSize, double pushAmp,
                                    double parallaxAmp, double overscan);

    // The size a still of `imageSize` is worked at: the longer side at most kMaxWorkingSide,
    // never enlarged, each side truncated and at least 1.
    static QSize workingSize(QSize imageSize);
    // The still redrawn into a working image of `size` in the byte layout of `work`. A still
    // that cannot be drawn leaves the bytes zero (transparent black).
    static QByteArray workingImage(const QImage& still, QSize size);
};
