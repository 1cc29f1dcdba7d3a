#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// SVG documents for the tests of whatever draws them: gzip made in memory, and the shapes an
// SVG that reaches for a file of this machine comes in.
namespace SvgFixtures {

// The bytes as one gzip member; level 0 gives stored blocks, low levels fixed codes, high
// levels dynamic ones.
QByteArray gzipped(const QByteArray& plain, int level = 9);

// A 20 × 20 document that is nothing but the picture at `reference` stretched over it.
QByteArray pictureSvg(const QByteArray& reference);
// The same document with the picture inline, as a PNG: self-contained.
QByteArray inlinePictureSvg(const QByteArray& png);

struct Shape {
    const char* name;
    QByteArray bytes;
};
// A document whose only content is the picture at that path, as it is, after a 4 KiB comment,
// after a 4 KiB XML declaration and gzipped.
QList<Shape> outsidePictureShapes(const QString& picturePath);

}  // namespace SvgFixtures
