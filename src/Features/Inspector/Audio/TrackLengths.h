#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

// The lengths of music files, measured off the main thread one file at a time in the order
// asked. A length once known is kept for as long as this object lives; a file that cannot be
// read measures 0. A new list replaces what was still waiting of the last one.
class TrackLengths : public QObject {
    Q_OBJECT
public:
    // Seconds of media in a file; called on a worker thread.
    using Measure = std::function<double(const QString& path)>;
    static Measure mediaDuration();

    explicit TrackLengths(Measure measure = mediaDuration(), QObject* parent = nullptr);

    void measure(const QStringList& paths);
    std::optional<double> length(const QString& path) const;

signals:
    void measured(const QString& path, double seconds);

private:
    void next();

    Measure m_measure;
    QHash<QString, double> m_known;
    QStringList m_waiting;
    bool m_running = false;
};
