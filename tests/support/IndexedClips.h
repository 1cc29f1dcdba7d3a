#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// H.264 clips whose frames carry their own index: frame k shows k in binary as eight bars,
// lowest bit on the left, white for a one. A test reads back which source frame a player or a
// film shows, whatever their timing says. Made at run time, picture only.
namespace IndexedClips {

inline constexpr int bits = 8;

// Empty when the clip could not be written.
QString write(const QString& path, double seconds, int frameRate = 30, QSize size = QSize(192, 108));
// The index a picture shows; -1 for none.
int indexOf(const QImage& frame);

}  // namespace IndexedClips
