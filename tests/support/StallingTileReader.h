#pragma once

#include "Features/MediaGrid/Tile/TileMediaReader.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>

// A tile reader that never touches a file: each path answers a flat picture of the size and
// colour it was given (none when it was given none), a video's duration as set, and a path put
// on hold stalls every read until it is let go, so a test can make a poster arrive late. Every
// read is recorded ("still /a.jpg", "frame /a.mov 1.50", "duration /a.mov").
class StallingTileReader final : public TileMediaReader {
public:
    void answer(const QString& path, QSize size, QColor colour = Qt::green)
    {
        std::lock_guard lock(m_mutex);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        m_images.insert(path, image);
    }
    void setDuration(const QString& path, double seconds)
    {
        std::lock_guard lock(m_mutex);
        m_durations.insert(path, seconds);
    }
    // Frames of the path near these seconds fail.
    void failFrameAt(const QString& path, double seconds)
    {
        std::lock_guard lock(m_mutex);
        m_failing.insert(QStringLiteral("%1 %2").arg(path).arg(seconds, 0, 'f', 2));
    }
    void hold(const QString& path)
    {
        std::lock_guard lock(m_mutex);
        m_held.insert(path);
    }
    void letGo(const QString& path)
    {
        {
            std::lock_guard lock(m_mutex);
            m_held.remove(path);
        }
        m_changed.notify_all();
    }

    QStringList reads() const
    {
        std::lock_guard lock(m_mutex);
        return m_reads;
    }
    // Waits (at most a few seconds, for a worker to get there) until `count` reads have ended.
    bool waitForAnswers(int count) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_answered >= count; });
    }
    // Waits until a read of the path has started.
    bool waitForRead(const QString& prefix) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const QString& read : m_reads)
                if (read.startsWith(prefix))
                    return true;
            return false;
        });
    }

    std::optional<QImage> still(const QString& path, int, std::stop_token) override
    {
        return read(QStringLiteral("still ") + path, path);
    }
    std::optional<QImage> frame(const QString& path, double seconds, int, std::stop_token) override
    {
        return read(QStringLiteral("frame %1 %2").arg(path).arg(seconds, 0, 'f', 2), path);
    }
    double duration(const QString& path, std::stop_token) override
    {
        std::unique_lock lock(m_mutex);
        m_reads.append(QStringLiteral("duration ") + path);
        ++m_answered;
        m_changed.notify_all();
        return m_durations.value(path, 0);
    }

private:
    std::optional<QImage> read(const QString& what, const QString& path)
    {
        std::unique_lock lock(m_mutex);
        m_reads.append(what);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_held.contains(path); });
        ++m_answered;
        m_changed.notify_all();
        const QString failing = what.mid(what.indexOf(QLatin1Char(' ')) + 1);
        if (m_failing.contains(failing) || !m_images.contains(path))
            return std::nullopt;
        return m_images.value(path);
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QHash<QString, QImage> m_images;
    QHash<QString, double> m_durations;
    QSet<QString> m_failing;
    QSet<QString> m_held;
    QStringList m_reads;
    int m_answered = 0;
};
