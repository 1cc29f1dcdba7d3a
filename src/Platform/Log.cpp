/*
 * Sends each line to the installed sink, or to standard error while none is set. One mutex guards
 * the shared sink, which is copied under the lock and called after it. A capture swaps in a sink
 * that appends to its own locked list and puts the earlier one back as it ends.
 */
#include "Platform/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace Log {

namespace {

std::mutex g_mutex;
Sink g_sink;

const char* levelName(Level level)
{
    switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
    }
    return "";
}

void writeToStandardError(Level level, const QString& line)
{
    std::fprintf(stderr, "[%s] %s\n", levelName(level), line.toUtf8().constData());
}

}  // namespace

void write(Level level, const QString& line)
{
    // The lock is let go before the call, so a sink may itself log or replace the sink without
    // deadlock.
    Sink sink;
    {
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    if (sink)
        sink(level, line);
    else
        writeToStandardError(level, line);
}

Sink setSink(Sink sink)
{
    std::lock_guard lock(g_mutex);
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

struct Capture::State {
    mutable std::mutex mutex;
    QStringList lines;
};

Capture::Capture()
    : m_state(std::make_shared<State>())
{
    // The sink shares ownership of the state, so a write that copied it just before the capture
    // ended still appends to a live list.
    m_previous = setSink([state = m_state](Level, const QString& line) {
        std::lock_guard lock(state->mutex);
        state->lines.append(line);
    });
}

Capture::~Capture()
{
    setSink(std::move(m_previous));
}

QStringList Capture::lines() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->lines;
}

bool Capture::contains(const QString& fragment) const
{
    std::lock_guard lock(m_state->mutex);
    for (const QString& line : m_state->lines)
        if (line.contains(fragment))
            return true;
    return false;
}

}  // namespace Log
