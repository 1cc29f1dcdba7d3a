// The clip setup sheet's three previews: a studio still rendered on this machine (a studio video
// plays its own file from its trim start), a reused horizontal clip cut to the format through its
// pan, and the rendered AI clip. Each run clears its player first and installs the new one only
// while it is still the newest run for the same unit, so a late film never shows for another shot.
#include "Features/ClipSetup/ClipSetupSheet.h"

#include "Features/Shared/MediaBackend.h"

#include "Features/Shared/ClipPreviewFolder.h"
#include "Features/Shared/ReframePreviewPlayer.h"
#include "Models/Listing/Project.h"
#include "Platform/AccessSession.h"
#include "Services/Composition/Job/RenderJob.h"
#include "Services/Composition/Stills/StillClips.h"
#include "Services/VideoGenerator/ClipCache.h"

#include <QMediaPlayer>


void ClipSetupSheet::releasePlayer(QMediaPlayer*& player)
{
    if (!player)
        return;
    // Unloaded before it goes: the media back end lets go of the opened file first.
    player->stop();
    MediaBackend::setSource(*player, QUrl());
    player->deleteLater();
    player = nullptr;
}

QMediaPlayer* ClipSetupSheet::playerOf(const QString& film)
{
    const QUrl url = QUrl::fromLocalFile(film);
    if (m_services.player)
        return m_services.player(url, this);
    auto* player = new QMediaPlayer(this);
    MediaBackend::setSource(*player, url);
    return player;
}

void ClipSetupSheet::restartPreviews()
{
    if (m_model.currentIsStudio() && !m_model.building())
        renderStudioPreview();
    else
        clearStudioPlayer();
    if (m_model.building())
        clearReframePlayer();
    else
        loadReframePreview();
    loadAIPlayer();
    refreshPreview();
}

void ClipSetupSheet::clearStudioPlayer()
{
    ++m_studioRun;
    m_studioRendering = false;
    releasePlayer(m_studioPlayer);
}

void ClipSetupSheet::clearReframePlayer()
{
    ++m_reframeRun;
    if (m_reframePlayer) {
        m_reframePlayer->pause();
        m_reframePlayer->hide();
        m_reframePlayer->deleteLater();
        m_reframePlayer = nullptr;
    }
}

void ClipSetupSheet::renderStudioPreview()
{
    clearStudioPlayer();
    const Project* project = listing();
    const auto unit = m_model.currentUnit();
    if (!project || !unit || !std::holds_alternative<ClipUnit::Studio>(unit->kind))
        return;
    const auto index = ClipSetup::photoIndex(project->photos, *unit);
    if (!index)
        return;
    const quint64 run = m_studioRun;
    const ProjectPhoto& shot = project->photos.at(*index);
    const RenderFormat format = m_model.format();
    if (shot.kind == MediaKind::video) {
        m_studioFilm = shot.path;
        m_studioPlayer = playerOf(shot.path);
        MediaBackend::setPosition(*m_studioPlayer, qint64(shot.clip.trimStart * 1000));
        MediaBackend::play(*m_studioPlayer);
        return;
    }
    m_studioRendering = true;
    RenderJob::Photo photo = RenderJob::Photo::fromItem(shot, format);
    photo.cameraMove = shot.resolvedMove(format);
    const FormatStyle& style = project->style(format);
    m_studioTask.cancel();
    m_studioTask = Tasks::shared().run(
        [photo, format, energy = style.motionEnergy, duration = style.clipDuration, at = *index,
         refs = project->allFolderRefs()](std::stop_token stop) -> QString {
            const auto access = AccessSession::make(refs);
            // Without a move of its own the still takes the automatic one of its place.
            auto film = StillClips::previewStillClip(photo, format, energy, duration, at, 1.0, stop);
            if (!film)
                return QString();
            return ClipPreviewFolder::adopt(*film);
        },
        this, [this, run](QString film) {
            if (run != m_studioRun)
                return;
            m_studioRendering = false;
            if (!film.isEmpty()) {
                m_studioFilm = film;
                m_studioPlayer = playerOf(film);
                MediaBackend::play(*m_studioPlayer);
            }
            refreshPreview();
        });
}

void ClipSetupSheet::loadReframePreview()
{
    clearReframePlayer();
    const auto unit = m_model.currentUnit();
    const auto* reframe = unit ? std::get_if<ClipUnit::Reframe>(&unit->kind) : nullptr;
    if (!reframe)
        return;
    auto cache = ClipCache::open(m_services.cacheDirectory);
    if (!cache)
        return;
    const auto source = cache->cachedClipPath(reframe->sourceKey);
    if (!source)
        return;
    // A clip that turns out unplayable shows as though it had no player at all.
    m_reframePlayer = ReframePreviewPlayer::create(*source, reframe->centerA, reframe->centerB,
                                                   RenderJob::baseSize(m_model.format()), this,
                                                   [this, run = m_reframeRun] {
                                                       if (run != m_reframeRun)
                                                           return;
                                                       clearReframePlayer();
                                                       refreshPreview();
                                                   });
    if (m_reframePlayer) {
        m_reframePlayer->hide();
        m_reframePlayer->play();
    }
}

void ClipSetupSheet::loadAIPlayer()
{
    const auto key = m_model.selectedReadyKey(statusLookup());
    if (key == m_aiKey && (m_aiPlayer || !key))
        return;
    m_aiKey = key;
    releasePlayer(m_aiPlayer);
    if (!key)
        return;
    Tasks::shared().run(
        [directory = m_services.cacheDirectory, wanted = *key](std::stop_token) -> std::optional<QString> {
            auto cache = ClipCache::open(directory);
            return cache ? cache->cachedClipPath(wanted) : std::nullopt;
        },
        this, [this, wanted = *key](std::optional<QString> path) {
            if (m_model.selectedReadyKey(statusLookup()) != wanted || m_aiKey != wanted || m_aiPlayer)
                return;
            if (path) {
                // Shown still; it plays when asked.
                m_aiFilm = *path;
                m_aiPlayer = playerOf(*path);
            }
            refreshPreview();
        });
}

void ClipSetupSheet::togglePlayback()
{
    QMediaPlayer* player = nullptr;
    switch (m_model.activePreview()) {
    case ClipSetupModel::Preview::studio:
        player = m_studioPlayer;
        break;
    case ClipSetupModel::Preview::reframe:
        player = m_reframePlayer ? m_reframePlayer->player() : nullptr;
        break;
    case ClipSetupModel::Preview::ai:
        player = m_aiPlayer;
        break;
    }
    if (!player)
        return;
    if (player->playbackState() == QMediaPlayer::PlayingState) {
        MediaBackend::pause(*player);
        return;
    }
    if (player->duration() > 0 && player->position() >= player->duration())
        player->setPosition(0);
    MediaBackend::play(*player);
}
