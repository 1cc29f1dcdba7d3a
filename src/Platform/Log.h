#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One sink for every diagnostic line. Lines carry their own prefix ("Quintara: …").
// Never pass a key, a token or an Authorization header to it.
namespace Log {

enum class Level { Debug, Info, Warning, Error };

using Sink = std::function<void(Level, const QString&)>;

void write(Level level, const QString& line);
inline void debug(const QString& line) { write(Level::Debug, line); }
inline void info(const QString& line) { write(Level::Info, line); }
inline void warning(const QString& line) { write(Level::Warning, line); }
inline void error(const QString& line) { write(Level::Error, line); }

// Replaces the sink; an empty sink restores the default (standard error). Returns the old one.
Sink setSink(Sink sink);

// Collects every line written while it lives, on any thread, and restores the previous sink.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    QStringList lines() const;
    bool contains(const QString& fragment) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    Sink m_previous;
};

}  // namespace Log
