/*
 * Ties a button and a slider to one media player at a time, with slider values in milliseconds.
 * User input goes to the player as a seek, play or pause, and the player's signals come back to
 * move the slider and change the button's symbol. setPlayer() swaps the player and the connections
 * together, and runs once in the constructor to set the state without a player.
 */
#include "Features/Shared/PlaybackControls.h"

#include "Features/Shared/MediaBackend.h"

#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>

PlaybackControls::PlaybackControls(const QString& playName, const QString& positionName, QWidget* parent)
    : QWidget(parent)
    , m_play(new QPushButton(this))
    , m_position(new QSlider(Qt::Horizontal, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_play->setAccessibleName(playName);
    m_play->setFlat(true);
    m_play->setAutoDefault(false);
    m_position->setAccessibleName(positionName);
    row->addWidget(m_play);
    row->addWidget(m_position, 1);
    connect(m_play, &QPushButton::clicked, this, &PlaybackControls::togglePlay);
    // sliderMoved fires only while the user drags, so the setValue() calls that follow playback do
    // not come back as seeks.
    connect(m_position, &QSlider::sliderMoved, this, [this](int ms) {
        if (m_player)
            m_player->setPosition(ms);
    });
    // Stepped from the keyboard as well as dragged.
    connect(m_position, &QSlider::actionTriggered, this, [this](int action) {
        // This signal arrives before value() changes, so the new place is read from
        // sliderPosition(). Drags are left out because sliderMoved already handles them.
        if (m_player && action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            m_player->setPosition(m_position->sliderPosition());
    });
    setPlayer(nullptr);
}

void PlaybackControls::setPlayer(QMediaPlayer* player)
{
    // Drops the previous player's connections first; otherwise it would go on moving the slider
    // after the swap.
    for (const QMetaObject::Connection& link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    m_player = player;
    // The range comes before the value, since a slider clamps its value to the range it has at
    // that moment.
    m_position->setRange(0, player ? int(player->duration()) : 0);
    m_position->setValue(player ? int(player->position()) : 0);
    if (player) {
        m_links.append(connect(player, &QMediaPlayer::playbackStateChanged, this, &PlaybackControls::showState));
        m_links.append(connect(player, &QMediaPlayer::durationChanged, m_position,
                               [this](qint64 ms) { m_position->setRange(0, int(ms)); }));
        m_links.append(connect(player, &QMediaPlayer::positionChanged, m_position, [this](qint64 ms) {
            // During a drag the handle stays with the user instead of jumping back to the playback
            // position.
            if (!m_position->isSliderDown())
                m_position->setValue(int(ms));
        }));
    }
    setEnabled(player != nullptr);
    showState();
}

void PlaybackControls::togglePlay()
{
    if (!m_player)
        return;
    // Through the backend: a press while the file still loads plays it once it has.
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        MediaBackend::pause(*m_player);
    else
        MediaBackend::play(*m_player);
}

void PlaybackControls::showState()
{
    const bool playing = m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
    // As the trim window's transport shows it: the style's media icons are blank in this theme.
    m_play->setText(playing ? QStringLiteral("\u275A\u275A") : QStringLiteral("\u25B6"));
}
