#pragma once

#include "Features/Inspector/Audio/TrackLengths.h"

#include <QWidget>

#include <optional>

class QLabel;

// One line under the music picker saying whether the chosen track covers the cut or will loop.
// It shows nothing until the track's length is known; when the track changes, the last length
// stays until the new one arrives, and a length measured for a track no longer chosen is dropped.
class TrackFitCaption : public QWidget {
    Q_OBJECT
public:
    explicit TrackFitCaption(QWidget* parent = nullptr, TrackLengths::Measure measure = TrackLengths::mediaDuration());

    void setTrack(const QString& path, double neededSeconds);
    // No track: the next one starts without a length.
    void clear();
    QString text() const;
    bool warns() const { return m_warns; }
    std::optional<double> trackSeconds() const { return m_seconds; }

private:
    void refresh();

    TrackLengths::Measure m_measure;
    QLabel* m_icon;
    QLabel* m_text;
    QString m_path;
    double m_needed = 0;
    std::optional<double> m_seconds;
    bool m_warns = false;
};
