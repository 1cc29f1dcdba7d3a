/*
 * Paints each frame's number as bars and reads it back from a picture. Both directions split the
 * width into `bits` equal columns, so they must change together. Eight bars hold 0 to 255, so
 * frame 256 reads as 0 again.
 */
#include "support/IndexedClips.h"

#include "Platform/Media/MediaWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace IndexedClips {

QString write(const QString& path, double seconds, int frameRate, QSize size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    MediaWriterSettings settings;
    settings.videoSize = size;
    settings.frameRate = frameRate;
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return {};
    const int frames = int(std::lround(seconds * frameRate));
    for (int k = 0; k < frames; ++k) {
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter painter(&frame);
        const int bar = size.width() / bits;
        // Frame 5 is 101 in binary, so bars 0 and 2 are white.
        for (int bit = 0; bit < bits; ++bit)
            if (k & (1 << bit))
                painter.fillRect(bit * bar, 0, bar, size.height(), Qt::white);
        painter.end();
        if (!(*writer)->addFrame(frame))
            return {};
    }
    return (*writer)->finish() ? path : QString();
}

int indexOf(const QImage& frame)
{
    if (frame.isNull())
        return -1;
    int index = 0;
    // Samples the middle of each bar, away from edges that compression blurs. At width 192 that is
    // x = 12, 36 and so on; a scaled picture works too, as its own width is used.
    for (int bit = 0; bit < bits; ++bit)
        if (qGray(frame.pixel(int((bit + 0.5) * frame.width() / bits), frame.height() / 2)) > 128)
            index |= 1 << bit;
    return index;
}

}  // namespace IndexedClips
