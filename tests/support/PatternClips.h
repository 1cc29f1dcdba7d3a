#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// Video-only H.264 clips whose every frame a test draws itself, made at run time.
namespace PatternClips {

// `frames` frames of `size` at `frameRate`, frame i drawn by `draw(i)` (any format; it is
// scaled to the size when it differs). Empty when the clip could not be written.
QString write(const QString& path, QSize size, int frameRate, int frames, const std::function<QImage(int)>& draw,
              int rotation = 0);

// A picture of random grey blocks `size` wide and high, the same for the same seed: texture in
// every row and column, so any shift of it can be measured.
QImage texture(QSize size, quint32 seed = 11);

}  // namespace PatternClips
