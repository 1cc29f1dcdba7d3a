/*
 * Plays a reply's sound file through one media player that is built on first use and reused, so a
 * new reply cuts off the one before it.
 */
#include "Features/AgentVeyla/MediaReplyPlayer.h"

#include "Features/Shared/MediaBackend.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

MediaReplyPlayer::MediaReplyPlayer() = default;

MediaReplyPlayer::~MediaReplyPlayer()
{
    if (m_player)
        MediaBackend::stop(*m_player);
}

void MediaReplyPlayer::play(const QString& path)
{
    if (!m_player) {
        // The output is declared before the player and so outlives it on destruction.
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
    }
    m_player->stop();
    MediaBackend::setSource(*m_player, QUrl::fromLocalFile(path));
    MediaBackend::play(*m_player);
}

void MediaReplyPlayer::stop()
{
    if (m_player)
        m_player->stop();
}
