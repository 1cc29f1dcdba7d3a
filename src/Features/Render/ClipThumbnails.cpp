/*
 * Loads a listing's pictures one at a time: loadNext takes the head of the queue, runs the loader
 * on a worker, and is called again from that task's completion until the queue is empty and
 * finished is emitted. The worker gets copies of the loader, the shot and the folder reference, so
 * it never touches the queue or m_images.
 */
#include "Features/Render/ClipThumbnails.h"

#include "Platform/AccessSession.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Support/ImageLoader.h"

#include <algorithm>

ClipThumbnails::ClipThumbnails(QObject* parent) : ClipThumbnails(&ClipThumbnails::load, parent)
{
}

ClipThumbnails::ClipThumbnails(Loader loader, QObject* parent) : QObject(parent), m_loader(std::move(loader))
{
}

ClipThumbnails::~ClipThumbnails()
{
    m_task.cancel();
}

void ClipThumbnails::loadIfNeeded(const Project& listing)
{
    if (m_started)
        return;
    // A listing without photos also counts as started, and finished is then emitted before this
    // call returns.
    m_started = true;
    m_queue = listing.photos;
    m_folderRef = listing.folderRef;
    loadNext();
}

void ClipThumbnails::loadNext()
{
    // Skips ids that already have a picture, so a shot listed twice is loaded once, unless its
    // first load failed.
    while (!m_queue.isEmpty() && m_images.contains(m_queue.first().id))
        m_queue.removeFirst();
    if (m_queue.isEmpty()) {
        m_task = {};
        emit finished();
        return;
    }
    const ProjectPhoto item = m_queue.takeFirst();
    m_task = Tasks::shared().run(
        [loader = m_loader, item, folderRef = m_folderRef](std::stop_token stop) -> std::optional<QImage> {
            if (stop.stop_requested())
                return std::nullopt;
            return loader(item, folderRef, stop);
        },
        this,
        [this, id = item.id](std::optional<QImage> image) {
            if (image && !image->isNull()) {
                m_images.insert(id, *image);
                emit imageAdded(id);
            }
            loadNext();
        });
}

std::optional<QImage> ClipThumbnails::load(const ProjectPhoto& item, const std::optional<FileRef>& folderRef,
                                           std::stop_token stop)
{
    if (item.kind == MediaKind::video) {
        MediaFrameRequest request;
        request.seconds = std::max(0.0, item.clip.trimStart);
        request.tolerance = 0.3;
        request.maxSize = QSize(maxSide, maxSide);
        auto frame = Media::grabFrame(item.path, request, std::move(stop));
        if (!frame)
            return std::nullopt;
        return *frame;
    }
    // Held in a local so that the folder stays open until loadImage has returned.
    const auto access = AccessSession::make(QList<std::optional<FileRef>>{folderRef});
    return ImageLoader::loadImage(item.path, maxSide);
}
