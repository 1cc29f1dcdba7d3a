/*
 * Lets threads that want the same document at the same size and format share one drawing. The
 * first puts in an entry without an image and draws with the lock released; the others wait until
 * that entry is filled or gone. The list runs from least to most recently used.
 */
#include "Platform/SvgDrawnCache.h"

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
        // Still being drawn: its thread looks the entry up again afterwards, so it must stay.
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
        // Looked up again after waking: the drawing may have failed or been evicted, and then this
        // thread draws it itself.
        m_settled.wait(lock);
    }
    m_entries.push_back(Entry{digest, size, format, std::nullopt});
    lock.unlock();

    // A drawing that asked for its own key here would wait for itself.
    std::expected<QImage, ImageError> drawn = drawing();

    lock.lock();
    const auto ours = find(digest, size, format);
    if (drawn && drawn->sizeInBytes() <= m_maxBytes) {
        ours->image = *drawn;
        m_entries.splice(m_entries.end(), m_entries, ours);
        keepWithinBounds();
    } else {
        m_entries.erase(ours);
    }
    m_settled.notify_all();
    return drawn;
}
