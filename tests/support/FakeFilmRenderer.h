#pragma once

#include "Services/Composition/RenderPipeline.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <optional>

class VideoGenerator;

// Film renderers for a RenderPipeline that write nothing. Each job is told apart by its file tag
// and follows its script: report stages, meter AI clips, optionally wait until released (or
// stopped), then fail or answer "<folder>/<tag>.mp4". Thread-safe: renders run on workers.
class FakeFilmRenderer {
public:
    struct Script {
        QList<RenderStage> stages = {};
        QList<double> meters = {};
        bool held = false;
        std::optional<RenderPipelineError> error = std::nullopt;
        // What a stopped render reports; a cancellation unless set.
        std::optional<RenderPipelineError> stopError = std::nullopt;
        // Also written: "<folder>/<tag> (No Disclosure).mp4".
        bool cleanCopy = false;
        // Noted as the render's readers note what they met, with the stop token it was handed.
        QStringList notes = {};
    };

    void script(const QString& tag, Script script);
    void release(const QString& tag);

    // Every film style goes here, so the route a job takes does not matter.
    RenderPipeline pipeline();

    QList<QString> started() const;
    QList<QString> stopped() const;
    int maxRunning() const;
    bool isRunning(const QString& tag) const;
    // The generator each tag's render was handed (null: none).
    VideoGenerator* generatorOf(const QString& tag) const;
    // The spend meter each tag's job carried, to be called after the render.
    std::function<void(double)> meterOf(const QString& tag) const;
    // The progress callback each tag's render was handed, to report after the render.
    RenderPipeline::Progress progressOf(const QString& tag) const;
    // The job each tag's render was handed, as the renderer saw it.
    RenderJob jobOf(const QString& tag) const;

private:
    RenderPipeline::Result render(const RenderJob& job, VideoGenerator* generator, const RenderPipeline::Progress& progress,
                                  std::stop_token stop);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    QHash<QString, Script> m_scripts;
    QSet<QString> m_released;
    QList<QString> m_started;
    QList<QString> m_stopped;
    QSet<QString> m_running;
    int m_maxRunning = 0;
    QHash<QString, VideoGenerator*> m_generators;
    QHash<QString, std::function<void(double)>> m_meters;
    QHash<QString, RenderPipeline::Progress> m_progress;
    QHash<QString, RenderJob> m_jobs;
};
