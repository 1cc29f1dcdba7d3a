/*
 * Draws each key once at a time by putting an entry without an image in the list before drawing
 * starts. Later callers for that key find it and wait on m_settled, while the drawing itself runs
 * unlocked so other keys go on. When it ends, the entry either receives its image and moves to the
 * back, or is removed, and all waiters look again.
 */
#include "Platform/Svg/SvgDrawnCache.h"

SvgDrawnCache::SvgDrawnCache(qsizetype maxImages, qint64 maxBytes)
    : m_maxImages(maxImages)
    , m_maxBytes(maxBytes)
{
}

std::list<SvgDrawnCache::Entry>::iterator SvgDrawnCache::find(const QByteArray& digest, QSize size, QImage::Format format)
{
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
        if (entry->size == size && entry->format == format && entry->digest == digest)
            return entry;
    return m_entries.end();
}

// Called with m_turn held. Drops images from the front, the least recently used, and passes over
// entries still being drawn, because their drawing threads look them up again when they finish.
void SvgDrawnCache::keepWithinBounds()
{
    qsizetype images = 0;
    qint64 bytes = 0;
    for (const Entry& entry : m_entries) {
        if (entry.image) {
            ++images;
            bytes += entry.image->sizeInBytes();
        }
    }
    for (auto entry = m_entries.begin(); entry != m_entries.end() && (images > m_maxImages || bytes > m_maxBytes);) {
        if (!entry->image) {
            ++entry;
            continue;
        }
        --images;
        bytes -= entry->image->sizeInBytes();
        entry = m_entries.erase(entry);
    }
}

std::expected<QImage, ImageError> SvgDrawnCache::drawnOnce(const QByteArray& digest, QSize size, QImage::Format format,
                                                           const Drawing& drawing)
{
    std::unique_lock lock(m_turn);
    for (auto entry = find(digest, size, format); entry != m_entries.end(); entry = find(digest, size, format)) {
        if (entry->image) {
            m_entries.splice(m_entries.end(), m_entries, entry);
            return *entry->image;
        }
        // The lock is released while waiting, so the list may have changed on waking and the old
        // iterator may be gone; the loop searches afresh. If the drawing failed, no entry is found
        // and this caller draws.
        m_settled.wait(lock);
    }
    m_entries.push_back(Entry{digest, size, format, std::nullopt});
    lock.unlock();

    // The placeholder goes however the drawing ends, a throw among them: those waiting for it
    // then ask again rather than wait for ever.
    std::optional<std::expected<QImage, ImageError>> drawn;
    struct Settle {
        SvgDrawnCache& cache;
        std::unique_lock<std::mutex>& lock;
        const QByteArray& digest;
        QSize size;
        QImage::Format format;
        const std::optional<std::expected<QImage, ImageError>>& drawn;
        ~Settle()
        {
            if (!lock.owns_lock())
                lock.lock();
            // Always found: an entry without an image is never evicted, and only the thread that
            // added it removes it.
            const auto ours = cache.find(digest, size, format);
            // An image over the whole byte bound is returned but not kept, as keeping it would
            // push out every other image and then itself.
            if (drawn && *drawn && (*drawn)->sizeInBytes() <= cache.m_maxBytes) {
                ours->image = **drawn;
                cache.m_entries.splice(cache.m_entries.end(), cache.m_entries, ours);
                cache.keepWithinBounds();
            } else {
                cache.m_entries.erase(ours);
            }
            cache.m_settled.notify_all();
        }
    } settle{*this, lock, digest, size, format, drawn};
    drawn = drawing();
    return *drawn;
}
