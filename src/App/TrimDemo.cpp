#include "App/TrimDemo.h"

#include "App/AppStyle.h"
#include "App/DemoTrimView.h"
#include "Platform/MediaWriter.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QMainWindow>
#include <QPainter>

#include <cmath>

namespace TrimDemo {

namespace {

constexpr QSize kClipSize(640, 360);
constexpr int kFrameRate = 30;

QImage sampleFrame(int index)
{
    const double seconds = double(index) / kFrameRate;
    QImage frame(kClipSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kClipSize.height());
    sky.setColorAt(0, QColor(0x1c, 0x2b, 0x44));
    sky.setColorAt(1, QColor(0x0b, 0x10, 0x18));
    painter.fillRect(frame.rect(), sky);

    // One crossing every four seconds, eased, so a ramp has both slow and fast stretches to work on.
    const double phase = std::fmod(seconds, 4.0) / 4.0;
    const double eased = 0.5 - 0.5 * std::cos(phase * M_PI);
    const double x = 40 + eased * (kClipSize.width() - 80);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppStyle::brandGold());
    painter.drawEllipse(QPointF(x, kClipSize.height() * 0.62), 28, 28);

    QFont font = painter.font();
    font.setPixelSize(96);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawText(QRect(0, 24, kClipSize.width(), 120), Qt::AlignCenter, QString::number(int(seconds)));

    painter.fillRect(QRectF(0, kClipSize.height() - 6, kClipSize.width() * seconds / 8.0, 6), QColor(255, 255, 255, 120));
    return frame;
}

}  // namespace

QString sampleClipPath()
{
    const QString temporary = AppPaths::temporaryFolder();
    if (temporary.isEmpty())
        return QString();
    return temporary + QStringLiteral("/trimdemo/clip.mp4");
}

std::expected<void, MediaError> writeSampleClip(const QString& path, double seconds, std::stop_token stop)
{
    QDir().mkpath(QFileInfo(path).absolutePath());  // a failure shows as the writer's own error
    MediaWriterSettings settings;
    settings.videoSize = kClipSize;
    settings.frameRate = kFrameRate;
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return std::unexpected(writer.error());
    const int frames = int(std::lround(seconds * kFrameRate));
    for (int i = 0; i < frames; ++i) {
        if (stop.stop_requested())
            return std::unexpected(MediaError{MediaError::Code::cancelled, path, {}});
        if (auto added = (*writer)->addFrame(sampleFrame(i)); !added)
            return added;
    }
    return (*writer)->finish();
}

}  // namespace TrimDemo
