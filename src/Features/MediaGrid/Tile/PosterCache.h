#pragma once

#include "Features/MediaGrid/Tile/PosterKey.h"
#include "Features/MediaGrid/Tile/TileMediaReader.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QUuid>

#include <memory>

class Tasks;

// Posters and scrub frames of one grid's tiles, made off the main thread and kept by key, so a
// tile made again (a sort, a filter) shows its poster at once. Each tile asks under its item's id;
// a run whose item has since asked for another key is dropped, so the current path and trim win.
// Lives on the main thread; answers come as signals there.
class PosterCache : public QObject {
    Q_OBJECT
public:
    static constexpr int maxPixels = 480;
    static constexpr int scrubFrameCount = 12;

    // What a tile shows for its key now.
    struct Look {
        QImage image;             // null while loading and after a failed load
        bool attempted = false;   // the load for this key has ended
    };

    // `pool` defaults to the application's shared workers.
    explicit PosterCache(std::shared_ptr<TileMediaReader> reader = std::make_shared<FileTileMediaReader>(),
                         Tasks* pool = nullptr, QObject* parent = nullptr);
    ~PosterCache() override;

    // The item now wants `key`'s poster: answers what is known, and starts a load when nothing
    // is. A path the tile may not read ends at once as attempted without an image, unread.
    Look request(const QUuid& item, const PosterKey& key);
    // The item's tile is gone: its pending run may be dropped.
    void release(const QUuid& item);

    // A video tile's first hover: twelve frames over the whole file, one after another. Asked at
    // most once per item until release; answered by scrubFramesLoaded (an empty list when none
    // could be made).
    void requestScrubFrames(const QUuid& item, const QString& path);

signals:
    // The poster of `key` for `item` ended; a null image means it could not be made.
    void posterLoaded(const QUuid& item, const PosterKey& key, const QImage& image);
    void scrubFramesLoaded(const QUuid& item, const QList<QImage>& frames);

private:
    void startLoad(const PosterKey& key);

    struct State;
    std::unique_ptr<State> d;
};
