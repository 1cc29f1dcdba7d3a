#pragma once

#include "Models/Listing/Project.h"
#include "Platform/FileRef.h"
#include "Platform/Tasks.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>
#include <stop_token>

// Small pictures of a listing's shots for the render sheet's reorder list: loaded once, one shot
// after another off the main thread, and published as each arrives. A shot that cannot be read
// keeps no picture and the load goes on. Lives on the main thread.
class ClipThumbnails : public QObject {
    Q_OBJECT
public:
    static constexpr int maxSide = 160;

    // Makes one shot's picture on a worker; none when it cannot, or once `stop` asks.
    using Loader = std::function<std::optional<QImage>(const ProjectPhoto& item, const std::optional<FileRef>& folderRef,
                                                       std::stop_token stop)>;

    explicit ClipThumbnails(QObject* parent = nullptr);
    ClipThumbnails(Loader loader, QObject* parent = nullptr);
    // A load still running finishes its current shot and stops.
    ~ClipThumbnails() override;

    // The first call starts the load for the listing's shots as they are now; later calls,
    // whatever listing they carry, do nothing.
    void loadIfNeeded(const Project& listing);

    const QHash<QUuid, QImage>& images() const { return m_images; }
    bool isStarted() const { return m_started; }

    // The application's loader: a video's frame at its trim start (0 when negative) within
    // 0.3 s, upright, within 160 × 160; a still decoded to 160 on its long side, with its
    // listing's folder opened while it is read.
    static std::optional<QImage> load(const ProjectPhoto& item, const std::optional<FileRef>& folderRef,
                                      std::stop_token stop = {});

signals:
    void imageAdded(const QUuid& id);
    // Every shot of the load has been tried.
    void finished();

private:
    void loadNext();

    Loader m_loader;
    bool m_started = false;
    QList<ProjectPhoto> m_queue;
    std::optional<FileRef> m_folderRef;
    QHash<QUuid, QImage> m_images;
    TaskHandle m_task;
};
