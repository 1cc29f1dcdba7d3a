#include "Services/Composition/Compositor/FreezeFrameClip.h"

#include "Platform/Media/MediaDrawnSource.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaWriter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

namespace FreezeFrameClip {

namespace {

// The encoder takes whole 4:2:0 blocks: odd sides go up to the next even number.
int evenSide(double side)
{
    const int rounded = std::max(2, int(std::lround(side)));
    return rounded + (rounded % 2);
}

// The held picture, once as an image and once converted, grabbed by whichever frame wants it
// first.
class HeldFrame final : public MediaDrawnSource {
public:
    HeldFrame(QString path, double atSeconds, QSize naturalSize)
        : m_path(std::move(path))
        , m_atSeconds(atSeconds)
        , m_size(evenSide(naturalSize.width()), evenSide(naturalSize.height()))
    {
    }

    QSize frameSize() const override { return m_size; }
    double seconds() const override { return 1.0 / kFrameRate; }

    std::expected<MediaDrawnPicture, MediaError> picture(double, const MediaCompositionPlanes* planes) const override
    {
        std::lock_guard guard(m_lock);
        if (!m_held)
            m_held = grab();
        if (!*m_held)
            return std::unexpected(m_held->error());
        // One picture, converted once and handed to the encoder for every frame of the hold.
        if (planes)
            return MediaDrawnPicture{(*m_held)->planes.sharedCopy(), {}};
        return MediaDrawnPicture{std::nullopt, (*m_held)->image};
    }

    void prepare() const override { (void)picture(0, nullptr); }

    void release() const override
    {
        std::lock_guard guard(m_lock);
        m_held.reset();
    }

private:
    struct Held {
        QImage image;
        MediaVideoFrame planes;
    };

    std::expected<Held, MediaError> grab() const
    {
        MediaFrameRequest request;
        // The frame showing just before the window's end, however long ago it began: frames of a
        // sparse clip (a slide, a time-lapse) lie far apart, and a bound would fail the whole film.
        request.seconds = std::max(m_atSeconds - 0.02, 0.0);
        request.notAfter = true;
        request.storedOrientation = true;
        auto picture = Media::grabFrame(m_path, request);
        if (!picture)
            return std::unexpected(MediaError{picture.error().code, m_path,
                                              QStringLiteral("could not grab the freeze frame: ") +
                                                  picture.error().description()});
        Held held;
        held.image = QImage(m_size, QImage::Format_ARGB32_Premultiplied);
        if (held.image.isNull())
            return std::unexpected(MediaError{MediaError::Code::invalidRequest, m_path, QStringLiteral("out of memory")});
        held.image.fill(Qt::black);
        {
            QPainter painter(&held.image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(0, 0), m_size), *picture);
        }
        auto frame = MediaVideoFrame::fromImage(held.image);
        if (!frame)
            return std::unexpected(frame.error());
        held.planes = std::move(*frame);
        return held;
    }

    QString m_path;
    double m_atSeconds = 0;
    QSize m_size;
    mutable std::mutex m_lock;
    mutable std::optional<std::expected<Held, MediaError>> m_held;
};

}  // namespace

int frameCount(double seconds)
{
    const double frames = std::round(seconds * kFrameRate);
    return frames < 2 || !std::isfinite(frames) ? 1 : int(frames);
}

std::shared_ptr<const MediaDrawnSource> source(const QString& sourcePath, double atSeconds, QSize naturalSize)
{
    return std::make_shared<const HeldFrame>(sourcePath, atSeconds, naturalSize);
}

}  // namespace FreezeFrameClip
