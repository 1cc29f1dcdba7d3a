#pragma once

#include <QByteArray>
#include <QString>

// Tiny stills made at run time, and the parts of their files that must survive a metadata edit
// byte for byte.
namespace StillFixtures {

// Writes a small gradient image in the given format ("JPG", "PNG") and answers whether it did.
bool writeStill(const QString& path, const char* format, int width = 32, int height = 24);

// A JPEG's entropy-coded data: everything from the first start-of-scan marker on.
QByteArray jpegScanData(const QByteArray& file);

// A PNG's image data: the payloads of its IDAT chunks, joined.
QByteArray pngImageData(const QByteArray& file);

QByteArray readAll(const QString& path);

}  // namespace StillFixtures
