/*
 * Draws pictures in memory with QPainter, then saves them as stills or hands them one by one to a
 * media writer. The two still writers share the box placement and the save step; the clip computes
 * each frame from its index and the frame count alone. Failures travel back as the error half of
 * an std::expected, and only the redness probe answers a plain number.
 */
#include "SelfTest/SampleMedia.h"

#include "Platform/Media/MediaWriter.h"
#include "Services/Composition/Cards/TitleCardRenderer.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

// QImage::save() reports only success or failure, so every failed save carries the same general
// input/output code.
FileError writeFailure(const QString& path)
{
    return FileError{QStringLiteral("write"), path, QStringLiteral("The picture could not be written."), EIO};
}

// The drawing below places things from the bottom-left corner, as the samples are specified.
QRectF fromBottom(const QSize& canvas, double x, double y, double width, double height)
{
    // Qt counts y downwards from the top. On a canvas 1600 high, a box 300 high placed 650 above
    // the bottom starts at 1600 - 650 - 300 = 650, which is the vertical middle.
    return QRectF(x, canvas.height() - y - height, width, height);
}

std::expected<void, FileError> saveImage(const QImage& image, const QString& path, const char* format, int quality)
{
    // The result is ignored because a file that is not there yet is the ordinary case.
    QFile::remove(path);
    if (!image.save(path, format, quality))
        return std::unexpected(writeFailure(path));
    return {};
}

QImage sampleFrame(int index, int count)
{
    // The ramp runs from 0 to just under 1. With 90 frames, the last has t = 89/90, which gives
    // red of about 0.79 and blue of about 0.31.
    const double t = double(index) / count;
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor::fromRgbF(float(0.2 + 0.6 * t), 0.4f, float(0.8 - 0.5 * t)));
    QPainter painter(&frame);
    // The modulus 1160 is the frame width less the square's width. Frame 193 puts the left edge at
    // 1158, and frame 194 wraps to 4.
    painter.fillRect(fromBottom(frame.size(), (6 * index) % 1160, 300, 120, 120), Qt::white);
    return frame;
}

}  // namespace

namespace SampleMedia {

std::expected<void, FileError> writePhoto(const QString& label, int index, const QString& path)
{
    const QSize size(2400, 1600);
    QImage canvas(size, QImage::Format_RGB32);
    // Index 6 gives k = 1 and a top colour with red 0.8 and blue 0.4. From index 9 red would pass
    // 1, and from index 13 blue would fall below 0, so the clamps hold both in range.
    const double k = index / 6.0;
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor::fromRgbF(float(std::clamp(0.3 + 0.5 * k, 0.0, 1.0)), 0.5f,
                                            float(std::clamp(0.8 - 0.4 * k, 0.0, 1.0))));
    gradient.setColorAt(1, QColor::fromRgbF(0.1f, float(std::clamp(0.15 + 0.2 * k, 0.0, 1.0)), 0.25f));
    QPainter painter(&canvas);
    painter.fillRect(canvas.rect(), gradient);
    const QImage card = TitleCardRenderer::introCard(label, QSizeF(1200, 300), QImage());
    // Without a card the photo is still written, only without its label.
    if (!card.isNull()) {
        painter.setOpacity(0.85);
        painter.drawImage(fromBottom(size, 600, 650, 1200, 300), card);
    }
    // Painting has to end before the image is read for saving.
    painter.end();
    return saveImage(canvas, path, "JPG", 90);
}

std::expected<void, FileError> writeLogo(const QString& path)
{
    const QSize size(400, 400);
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 14));
    // The 14-pixel pen is centred on the outline and reaches 7 pixels beyond it, so an inset of 12
    // keeps the ring 5 pixels clear of the edge.
    painter.drawEllipse(fromBottom(size, 12, 12, 376, 376));
    const QImage card = TitleCardRenderer::introCard(QStringLiteral("SR"), QSizeF(220, 160), QImage());
    if (!card.isNull())
        painter.drawImage(fromBottom(size, 90, 120, 220, 160), card);
    painter.end();
    return saveImage(canvas, path, "PNG", -1);
}

std::expected<void, MediaError> synthesizeVideo(const QString& path, double seconds, std::stop_token stop)
{
    QFile::remove(path);
    // A negative length counts as zero: no frame is added and finish() alone decides the answer.
    const int count = int(std::max(seconds, 0.0) * 30);
    MediaWriterSettings settings;
    settings.videoSize = QSize(1280, 720);
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return std::unexpected(writer.error());
    for (int i = 0; i < count; ++i) {
        // The stop request is looked at once per frame, so a cancel waits for the current frame at
        // most. After the last frame it no longer has an effect.
        if (stop.stop_requested())
            return std::unexpected(MediaError{MediaError::Code::cancelled, path, {}});
        if (auto added = (*writer)->addFrame(sampleFrame(i, count)); !added)
            return std::unexpected(added.error());
    }
    return (*writer)->finish();
}

double meanRed(const QImage& image)
{
    if (image.isNull())
        return 0;
    const QSize size(std::min(image.width(), 32), std::min(image.height(), 32));
    // The fast transformation picks single pixels instead of averaging, so fine detail can be
    // missed.
    const QImage reduced = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The colours are premultiplied, so transparency lowers the result: a fully transparent pixel
    // counts as no red.
    double sum = 0;
    for (int y = 0; y < reduced.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(reduced.constScanLine(y));
        for (int x = 0; x < reduced.width(); ++x)
            sum += qRed(row[x]);
    }
    return sum / (size.width() * size.height()) / 255.0;
}

}  // namespace SampleMedia
