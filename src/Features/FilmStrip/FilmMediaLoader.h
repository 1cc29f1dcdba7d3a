#pragma once

#include "Models/Listing/ProjectPhoto.h"
#include "Platform/Tasks.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <stop_token>

// The film strip's two background passes: a small upright picture of every shot (after a look at
// which shots' files are missing), and the length of every narration track of the lane. Files are read on a worker one at a time; results come
// back to the main thread, and only the pass for the current key publishes. A new key stops the
// pass that is running and starts another; `stop` ends both when the strip leaves the screen.
class FilmMediaLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int maxThumbSide = 220;
    static constexpr double earliestFrameSeconds = 0.1;

    // A picture stays good while the item's file and trim are what they were when it was made.
    struct ThumbKey {
        QUuid id;
        QString path;
        double trimStart = 0;
        QDateTime fileTime;
        bool operator==(const ThumbKey&) const = default;
    };

    explicit FilmMediaLoader(QObject* parent = nullptr);
    ~FilmMediaLoader() override;

    // Starts a thumbnail pass over these shots unless the last pass had the same key (ids, paths
    // and trims in order); `again` starts one anyway, as when the strip comes back on screen or
    // the window comes forward again. The pass first looks which files are missing.
    void loadThumbs(const QList<ProjectPhoto>& cut, bool again = false);
    // Starts measuring these narration files unless the last pass had the same list.
    void loadDurations(const QStringList& paths, bool again = false);
    void stop();

    // The picture made for the item's id, while its path and trim still match.
    std::optional<QImage> thumb(const ProjectPhoto& item) const;
    // Whether the last pass found nothing at the item's path (the same path as now).
    bool isMissing(const ProjectPhoto& item) const;
    const QHash<QString, double>& voDurations() const { return m_durations; }
    bool isLoading() const;

    // Worker steps, open for tests. Only a local regular file is read: no protocol, no resource.
    static std::optional<QImage> picture(const ProjectPhoto& item, std::stop_token stop = {});
    // A local path with nothing there: renamed, moved or deleted since it was added.
    static bool fileGone(const QString& path);
    static double trackSeconds(const QString& path, std::stop_token stop = {});

signals:
    void thumbsChanged();
    void durationsChanged();
    // The current pass of that kind ended (finished or stopped).
    void thumbPassEnded();
    void durationPassEnded();

private:
    QHash<QUuid, std::pair<ThumbKey, QImage>> m_thumbs;
    QHash<QUuid, QString> m_missing;  // the path found missing, by item
    QHash<QString, double> m_durations;
    std::optional<QString> m_thumbKey;
    std::optional<QString> m_durationKey;
    quint64 m_thumbGeneration = 0;
    quint64 m_durationGeneration = 0;
    TaskHandle m_thumbTask;
    TaskHandle m_durationTask;
};
