/*
 * Measures a queue of files through one task at a time and keeps the results. measure() replaces
 * the queue, next() starts a file if none is running, and the finished task stores its length,
 * reports it and calls next() again.
 */
#include "Features/Inspector/Audio/TrackLengths.h"

#include "Platform/Tasks.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"

#include <cmath>

TrackLengths::Measure TrackLengths::mediaDuration()
{
    return [](const QString& path) { return ClipAnalyzer::duration(path); };
}

TrackLengths::TrackLengths(Measure measure, QObject* parent)
    : QObject(parent)
    , m_measure(std::move(measure))
{
}

void TrackLengths::measure(const QStringList& paths)
{
    m_waiting.clear();
    for (const QString& path : paths)
        if (!m_known.contains(path) && !m_waiting.contains(path))
            m_waiting.append(path);
    next();
}

std::optional<double> TrackLengths::length(const QString& path) const
{
    const auto found = m_known.constFind(path);
    if (found == m_known.constEnd())
        return std::nullopt;
    return *found;
}

void TrackLengths::next()
{
    if (m_running)
        return;
    // The file being measured is no longer in the queue, so a new list can name it again. Once its
    // length is in, it is skipped here.
    while (!m_waiting.isEmpty() && m_known.contains(m_waiting.front()))
        m_waiting.removeFirst();
    if (m_waiting.isEmpty())
        return;
    const QString path = m_waiting.takeFirst();
    m_running = true;
    Tasks::shared().run([measure = m_measure, path](std::stop_token) { return measure(path); }, this,
                        [this, path](double seconds) {
                            // Cleared before the signal, so a slot that calls measure() can start
                            // the next file; the next() below then returns at once.
                            m_running = false;
                            if (!m_known.contains(path)) {
                                // Storing 0 for a failure keeps the file from being measured
                                // again.
                                m_known.insert(path, std::isfinite(seconds) && seconds > 0 ? seconds : 0.0);
                                emit measured(path, m_known.value(path));
                            }
                            next();
                        });
}
