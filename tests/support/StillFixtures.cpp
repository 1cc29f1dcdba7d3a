/*
 * Makes gradient pictures and cuts the image data out of JPEG and PNG bytes by stepping over
 * segments or chunks by their stored lengths. Bytes that do not follow the layout end the walk
 * early.
 */
#include "support/StillFixtures.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

namespace StillFixtures {

bool writeStill(const QString& path, const char* format, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    return image.save(path, format);
}

QByteArray jpegScanData(const QByteArray& file)
{
    qsizetype at = 2;  // after SOI
    while (at + 4 <= file.size()) {
        if (quint8(file[at]) != 0xFF)
            return {};
        const quint8 marker = quint8(file[at + 1]);
        if (marker == 0xDA)
            return file.mid(at);
        // The stored length counts its own two bytes but not the marker's: a segment at 2 with
        // length 16 puts the next marker at 20.
        at += 2 + qFromBigEndian<quint16>(file.constData() + at + 2);
    }
    return {};
}

QByteArray pngImageData(const QByteArray& file)
{
    QByteArray out;
    qsizetype at = 8;  // after the signature
    while (at + 12 <= file.size()) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        if (file.mid(at + 4, 4) == "IDAT")
            out += file.mid(at + 8, length);
        // Length, type and checksum add 12 bytes to each payload: a 13-byte chunk at 8 puts the
        // next one at 33.
        at += 12 + qsizetype(length);
    }
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace StillFixtures
