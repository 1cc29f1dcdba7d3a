/*
 * Loads posters and hover frames through a task pool and reports them by signal. request records
 * the key each item wants, answers from the kept images where it can, and otherwise starts one
 * load that all items with that key share. A load is cancelled once no item wants its key. The
 * work lambdas use only captured copies and the shared reader, while the bookkeeping in State is
 * left to the methods and the done callbacks.
 */
#include "Features/MediaGrid/Tile/PosterCache.h"

#include "Features/Shared/LocalMediaPath.h"
#include "Platform/Tasks.h"

#include <QCache>
#include <QSet>

#include <algorithm>

namespace {

// Posters kept for tiles made again; a 480-pixel poster is under a megabyte.
constexpr int kKeptKilobytes = 192 * 1024;

// Shrinks but never enlarges: with a limit of 480, 960 by 640 becomes 480 by 320, and 300 by 200
// comes back as it is.
QImage bounded(const QImage& image, int maxPixels)
{
    if (image.isNull() || std::max(image.width(), image.height()) <= maxPixels)
        return image;
    return image.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The cost of an image in the cache. 480 by 320 at four bytes a pixel costs 600; the floor of 1
// makes a null image, which has no bytes, count towards the limit too.
int kilobytes(const QImage& image)
{
    return std::max(1, int(image.sizeInBytes() / 1024));
}

}  // namespace

struct PosterCache::State {
    std::shared_ptr<TileMediaReader> reader;
    Tasks* pool = nullptr;
    QCache<PosterKey, QImage> kept{kKeptKilobytes};  // a null image: the load failed
    QHash<QUuid, PosterKey> wanted;
    // Held per key, not per item, so two items with equal keys wait for the same load.
    QHash<PosterKey, TaskHandle> running;
    QHash<QUuid, TaskHandle> scrubbing;
    QHash<QUuid, quint64> scrubRun;  // the item's latest scrub run
    quint64 runs = 0;
    // Stays set after the frames have arrived, until release, so an item is read once while it is
    // in use.
    QSet<QUuid> scrubAsked;

    bool isWanted(const PosterKey& key) const
    {
        return std::any_of(wanted.cbegin(), wanted.cend(), [&](const PosterKey& k) { return k == key; });
    }
    void cancelUnlessWanted(const PosterKey& key)
    {
        // The cancelled handle stays in running until its done callback removes it, which keeps a
        // new request for that key from starting a second load beside it.
        if (!isWanted(key))
            if (auto run = running.find(key); run != running.end())
                run->cancel();
    }
};

PosterCache::PosterCache(std::shared_ptr<TileMediaReader> reader, Tasks* pool, QObject* parent)
    : QObject(parent), d(std::make_unique<State>())
{
    d->reader = std::move(reader);
    d->pool = pool ? pool : &Tasks::shared();
}

PosterCache::~PosterCache()
{
    for (TaskHandle& run : d->running)
        run.cancel();
    for (TaskHandle& run : d->scrubbing)
        run.cancel();
}

PosterCache::Look PosterCache::request(const QUuid& item, const PosterKey& key)
{
    const std::optional<PosterKey> before = d->wanted.contains(item) ? std::optional(d->wanted.value(item)) : std::nullopt;
    // The old key is read before this overwrites it, and the new one is stored before the cancel
    // check, which would otherwise still find the old key wanted by this very item.
    d->wanted.insert(item, key);
    if (before && *before != key)
        d->cancelUnlessWanted(*before);

    // Reported as attempted with no image, so the tile does not wait for a signal that will not
    // come.
    if (!LocalMediaPath::looksLocal(key.path))
        return Look{QImage(), true};
    // A kept null image answers here too, so a failed load is not repeated while its entry stays
    // in the cache. The image is copied out, as a later insert may evict the entry.
    if (const QImage* known = d->kept.object(key))
        return Look{*known, true};
    if (d->running.contains(key))
        return Look{};

    startLoad(key);
    return Look{};
}

void PosterCache::startLoad(const PosterKey& key)
{
    // Captured by value, so the work keeps the reader alive without touching the cache object.
    std::shared_ptr<TileMediaReader> reader = d->reader;
    // No answer means the run was stopped before it read anything.
    auto work = [reader, key](std::stop_token stop) -> std::optional<QImage> {
        if (stop.stop_requested())
            return std::nullopt;
        // Checked here, off the main thread: the stat of a slow disk must not stall the grid.
        if (!LocalMediaPath::readable(key.path))
            return QImage();
        const std::optional<QImage> image = key.kind == MediaKind::video
                                                ? reader->frame(key.path, std::max(0.0, key.trimStart), maxPixels, stop)
                                                : reader->still(key.path, maxPixels, stop);
        return image ? bounded(*image, maxPixels) : QImage();
    };
    auto done = [this, key](std::optional<QImage> image) {
        // Comes first, because the restart below stores a new handle under the same key.
        d->running.remove(key);
        // Nobody wants this key any more (a trim or path changed meanwhile): dropped.
        if (!d->isWanted(key))
            return;
        if (!image) {  // stopped, then wanted again before it ended
            startLoad(key);
            return;
        }
        // QCache takes ownership and may delete the new object at once if it exceeds the limit, so
        // the signals below send the local image.
        d->kept.insert(key, new QImage(*image), kilobytes(*image));
        for (auto it = d->wanted.cbegin(); it != d->wanted.cend(); ++it)
            if (it.value() == key)
                emit posterLoaded(it.key(), key, *image);
    };
    d->running.insert(key, d->pool->run(std::move(work), this, std::move(done)));
}

void PosterCache::release(const QUuid& item)
{
    const auto found = d->wanted.find(item);
    if (found != d->wanted.end()) {
        // Copied, since erasing the entry would leave a reference to its key dangling.
        const PosterKey key = found.value();
        d->wanted.erase(found);
        d->cancelUnlessWanted(key);
    }
    // Lets the item ask for its frames again when a tile next shows it.
    d->scrubAsked.remove(item);
    d->scrubRun.remove(item);
    if (auto run = d->scrubbing.find(item); run != d->scrubbing.end()) {
        run->cancel();
        d->scrubbing.erase(run);
    }
}

void PosterCache::requestScrubFrames(const QUuid& item, const QString& path)
{
    if (d->scrubAsked.contains(item))
        return;
    d->scrubAsked.insert(item);
    // Runs count from 1, so the 0 that a missing scrubRun entry yields matches none. If run 3 is
    // released and the item asks again as run 4, the late end of run 3 finds 4 and is ignored.
    const quint64 run = ++d->runs;
    d->scrubRun.insert(item, run);
    std::shared_ptr<TileMediaReader> reader = d->reader;
    auto work = [reader, path](std::stop_token stop) -> QList<QImage> {
        QList<QImage> frames;
        if (!LocalMediaPath::readable(path))
            return frames;
        const double seconds = reader->duration(path, stop);
        // Written this way round so that a NaN duration is refused along with zero and negative
        // ones.
        if (!(seconds > 0))
            return frames;
        // One after another, from the first frame to the last, whatever the trim.
        for (int i = 0; i < scrubFrameCount && !stop.stop_requested(); ++i) {
            // Spaces the frames evenly with both ends included: a count of 5 over 8 seconds would
            // read at 0, 2, 4, 6 and 8.
            const double at = std::max(0.0, seconds * i / (scrubFrameCount - 1));
            // Frames that cannot be read are left out, so the list may be shorter than
            // scrubFrameCount and users must go by its size.
            if (std::optional<QImage> frame = reader->frame(path, at, maxPixels, stop); frame && !frame->isNull())
                frames.append(bounded(*frame, maxPixels));
        }
        return frames;
    };
    auto done = [this, item, run](QList<QImage> frames) {
        // A run of a tile since released (and perhaps made again) reports nothing.
        if (d->scrubRun.value(item) != run)
            return;
        d->scrubbing.remove(item);
        d->scrubRun.remove(item);
        // An empty list is sent as well; MediaTile ignores it and goes on showing its poster.
        emit scrubFramesLoaded(item, frames);
    };
    d->scrubbing.insert(item, d->pool->run(std::move(work), this, std::move(done)));
}
