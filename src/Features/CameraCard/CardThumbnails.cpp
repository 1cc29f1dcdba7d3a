/*
 * Works through the clips in one task on the shared worker and posts each finished image, which is
 * then emitted as a signal. The stop token ends the loop, while m_stopped holds back posted images
 * that arrive when the object is stopped.
 */
#include "Features/CameraCard/CardThumbnails.h"

#include "Platform/Media/MediaFrameReader.h"
#include "Support/ImageLoader.h"

#include <QPointer>

CardThumbnails::CardThumbnails(QObject* parent) : QObject(parent) {}

CardThumbnails::~CardThumbnails()
{
    stop();
}

std::optional<QImage> CardThumbnails::make(const CardIngest::Clip& clip, std::stop_token stop)
{
    if (!clip.isVideo)
        return ImageLoader::loadImage(clip.url, maxPixels);
    MediaFrameRequest request;
    request.seconds = 0.3;
    request.tolerance = 0.3;
    request.maxSize = QSize(maxPixels, maxPixels);
    std::expected<QImage, MediaError> frame = Media::grabFrame(clip.url, request, std::move(stop));
    if (!frame || frame->isNull())
        return std::nullopt;
    return *frame;
}

void CardThumbnails::start(const QList<CardIngest::Clip>& clips)
{
    // Ends an earlier run first. This sets m_stopped, so the flag must be cleared after it, not
    // before.
    stop();
    m_stopped = false;
    QPointer<CardThumbnails> self(this);
    m_task = Tasks::shared().run([clips, self](std::stop_token stop) {
        for (const CardIngest::Clip& clip : clips) {
            if (stop.stop_requested())
                return;
            std::optional<QImage> image = make(clip, stop);
            if (!image)
                continue;
            // The QPointer is tested because this call may run after the object is gone.
            Tasks::postTo(nullptr, [self, url = clip.url, image = *image] {
                if (self && !self->m_stopped)
                    emit self->made(url, image);
            });
        }
    });
}

void CardThumbnails::stop()
{
    m_stopped = true;
    m_task.cancel();
}
