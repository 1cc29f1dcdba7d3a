#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Composited/CompositedTimeline.h"
#include "Services/Composition/Compositor/ClipSource.h"
#include "Services/Composition/Job/FilmRender.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Job/RenderPipelineError.h"

#include <QList>
#include <QSize>
#include <QString>

#include <expected>
#include <optional>
#include <stop_token>
#include <utility>

// The end that every film composed from clips shares: its work folder, the outro cards held
// until the last voice part is over, the sound, the captions and the disclosure over the
// picture, and the clean copy without the disclosure.
namespace FilmFinishing {

// A "<prefix>-<UUID>" folder in the temporary folder, removed with everything in it when the
// render leaves, however it leaves.
class WorkFolder {
public:
    static std::expected<WorkFolder, RenderPipelineError> make(const QString& prefix);
    ~WorkFolder();
    WorkFolder(WorkFolder&& other) noexcept : m_path(std::exchange(other.m_path, QString())) {}
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    WorkFolder& operator=(WorkFolder&&) = delete;

    const QString& path() const { return m_path; }
    QString file(const QString& name) const;

private:
    explicit WorkFolder(QString path) : m_path(std::move(path)) {}
    QString m_path;
};

// The intro card held for `length` seconds, as a clip drawn in the film.
ClipSource introCard(const RenderJob& job, double length, QSize renderSize);

// The film as it stands before its outro cards: clips in play order (the intro card among
// them), one timeline duration per clip, where the intro sits and when the voices start.
struct Assembly {
    QList<ClipSource> clips;
    QList<double> timelineDurations;
    CompositedTimeline::Layout layout;
    CompositedTimeline::VoicePlacement voices;
    std::optional<BrandedCards::FloatingIntro> introOverlay;
    double crossfade = 0;       // seconds neighbouring clips overlap in the compositor
    bool makesAIClips = false;  // some of the picture is AI clips: the seal and a clean copy
    QSize renderSize;
};

// Makes the output folder, adds the outro cards (drawn in the film), composes the film and
// reports it done, then its clean copy when the job asks for one and the film discloses
// something. A clean copy that cannot be made leaves the film standing: it is returned alone
// and the failure is reported as `cleanCopyFailed` after `done`.
FilmRender::Result finish(Assembly assembly, const RenderJob& job, RenderFormat format,
                          const FilmRender::Progress& progress, std::stop_token stop = {});

}  // namespace FilmFinishing
