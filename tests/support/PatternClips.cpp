/*
 * Encodes test clips from pictures a callback draws by frame index, and makes seeded grey textures
 * for such pictures.
 */
#include "support/PatternClips.h"

#include "Platform/Media/MediaWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>

namespace PatternClips {

QString write(const QString& path, QSize size, int frameRate, int frames, const std::function<QImage(int)>& draw,
              int rotation)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    MediaWriterSettings settings;
    settings.videoSize = size;
    settings.frameRate = frameRate;
    settings.rotation = rotation;
    settings.crf = 12;
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return {};
    for (int i = 0; i < frames; ++i) {
        QImage frame = draw(i).convertToFormat(QImage::Format_RGB32);
        if (frame.size() != size)
            frame = frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!(*writer)->addFrame(frame))
            return {};
    }
    // The path comes back only after finish succeeds; a failed create, frame or finish gives an
    // empty string instead.
    if (!(*writer)->finish())
        return {};
    return path;
}

QImage texture(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    // Blocks take their greys row by row from this one generator, so the same size and seed repeat
    // the same picture.
    QRandomGenerator random(seed);
    QPainter painter(&image);
    constexpr int block = 6;
    for (int y = 0; y < size.height(); y += block)
        for (int x = 0; x < size.width(); x += block) {
            // Greys run from 40 to 219, short of black and white. At a width of 64 the eleventh
            // block is cut to 4 pixels.
            const int grey = 40 + int(random.bounded(180));
            painter.fillRect(QRect(x, y, block, block), QColor(grey, grey, grey));
        }
    return image;
}

}  // namespace PatternClips
