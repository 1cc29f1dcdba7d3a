#include "support/FakeFilmRenderer.h"

#include "Platform/Media/MediaDamage.h"

#include <QDir>

void FakeFilmRenderer::script(const QString& tag, Script script)
{
    std::lock_guard lock(m_mutex);
    m_scripts.insert(tag, std::move(script));
    m_released.remove(tag);
}

void FakeFilmRenderer::release(const QString& tag)
{
    {
        std::lock_guard lock(m_mutex);
        m_released.insert(tag);
    }
    m_changed.notify_all();
}

RenderPipeline FakeFilmRenderer::pipeline()
{
    RenderPipeline::Renderers renderers;
    auto film = [this](const RenderJob& job, RenderFormat, const RenderPipeline::Progress& progress, std::stop_token stop) {
        return render(job, nullptr, progress, stop);
    };
    auto clipFilm = [this](const RenderJob& job, RenderFormat, VideoGenerator* generator,
                           const RenderPipeline::Progress& progress,
                           std::stop_token stop) { return render(job, generator, progress, stop); };
    renderers.kenBurns = film;
    renderers.ririv = film;
    renderers.rush = film;
    renderers.composited = clipFilm;
    renderers.walkthrough = clipFilm;
    return RenderPipeline(renderers);
}

RenderPipeline::Result FakeFilmRenderer::render(const RenderJob& job, VideoGenerator* generator,
                                                const RenderPipeline::Progress& progress, std::stop_token stop)
{
    const QString tag = job.fileTag;
    Script script;
    {
        std::lock_guard lock(m_mutex);
        script = m_scripts.value(tag);
        m_started.append(tag);
        m_running.insert(tag);
        m_maxRunning = std::max(m_maxRunning, static_cast<int>(m_running.size()));
        m_generators.insert(tag, generator);
        m_meters.insert(tag, job.meterAIClip);
        m_progress.insert(tag, progress);
        m_jobs.insert(tag, job);
    }
    const auto leave = [this, &tag] {
        std::lock_guard lock(m_mutex);
        m_running.remove(tag);
    };
    for (const RenderStage& stage : script.stages)
        if (progress)
            progress(stage);
    for (double price : script.meters)
        if (job.meterAIClip)
            job.meterAIClip(price);
    for (const QString& text : script.notes)
        MediaDamageNotes::note(stop, text);
    if (script.held) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, stop, [this, &tag] { return m_released.contains(tag); });
        if (!m_released.contains(tag)) {
            m_stopped.append(tag);
            m_running.remove(tag);
            return std::unexpected(script.stopError.value_or(RenderPipelineError::cancelled()));
        }
    }
    leave();
    if (script.error)
        return std::unexpected(*script.error);
    QList<QString> films{QDir(job.outputFolder).filePath(tag + QStringLiteral(".mp4"))};
    if (script.cleanCopy)
        films.append(QDir(job.outputFolder).filePath(tag + QStringLiteral(" (No Disclosure).mp4")));
    return films;
}

QList<QString> FakeFilmRenderer::started() const
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

QList<QString> FakeFilmRenderer::stopped() const
{
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

int FakeFilmRenderer::maxRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_maxRunning;
}

bool FakeFilmRenderer::isRunning(const QString& tag) const
{
    std::lock_guard lock(m_mutex);
    return m_running.contains(tag);
}

VideoGenerator* FakeFilmRenderer::generatorOf(const QString& tag) const
{
    std::lock_guard lock(m_mutex);
    return m_generators.value(tag);
}

std::function<void(double)> FakeFilmRenderer::meterOf(const QString& tag) const
{
    std::lock_guard lock(m_mutex);
    return m_meters.value(tag);
}

RenderPipeline::Progress FakeFilmRenderer::progressOf(const QString& tag) const
{
    std::lock_guard lock(m_mutex);
    return m_progress.value(tag);
}

RenderJob FakeFilmRenderer::jobOf(const QString& tag) const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.value(tag);
}
