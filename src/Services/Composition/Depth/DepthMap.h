#pragma once

#include <QList>

// How near each part of a still is: `width` × `height` samples, row by row from the top, each
// row from the left, 0 at the farthest point of the picture and 1 at the nearest. The grid is
// the depth model's own: the whole still is stretched onto it whatever its aspect, so the
// sample at (column c, row r) stands for the picture around (c / width, r / height).
struct DepthMap {
    QList<float> values;
    int width = 0;
    int height = 0;

    bool operator==(const DepthMap&) const = default;
};
