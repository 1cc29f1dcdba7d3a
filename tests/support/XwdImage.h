#pragma once

#include <QImage>
#include <QString>

// Reads the X window dump that a virtual X server keeps of its screen when it is told to keep
// its frame buffer in a file: 24- and 32-bit true-colour dumps in either byte order. A null
// image when the file is missing, short or of another kind.
namespace XwdImage {

QImage read(const QString& path);

}  // namespace XwdImage
