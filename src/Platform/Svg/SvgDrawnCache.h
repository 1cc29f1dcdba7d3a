#pragma once

#include "Platform/ImageError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <condition_variable>
#include <expected>
#include <functional>
#include <list>
#include <mutex>
#include <optional>

// Drawings of SVG documents kept by the document's digest, size and format, so that a film's
// cards and previews draw a logo once for each size. While one thread draws a key, another
// asking for it waits for that drawing rather than paying for it again. Only images are kept,
// the most recent within a bound of count and bytes; a refusal is the business of whoever
// draws. Any thread.
class SvgDrawnCache {
public:
    SvgDrawnCache(qsizetype maxImages, qint64 maxBytes);

    using Drawing = std::function<std::expected<QImage, ImageError>()>;
    // The image kept for the key, else what `drawing` gives (kept when it is an image).
    std::expected<QImage, ImageError> drawnOnce(const QByteArray& digest, QSize size, QImage::Format format,
                                                const Drawing& drawing);

private:
    struct Entry {
        QByteArray digest;
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        std::optional<QImage> image;  // none while it is being drawn
    };
    std::list<Entry>::iterator find(const QByteArray& digest, QSize size, QImage::Format format);
    void keepWithinBounds();

    const qsizetype m_maxImages;
    const qint64 m_maxBytes;
    std::mutex m_turn;
    std::condition_variable m_settled;
    std::list<Entry> m_entries;  // the most recently used last
};
