#include "Features/Shared/PlayerView.h"

#include "Features/Shared/MediaBackend.h"

#include <QEvent>
#include <QMediaPlayer>
#include <QVideoWidget>

namespace {

QVideoWidget* makeVideoWidget(QWidget* parent)
{
    MediaBackend::choose();
    return new QVideoWidget(parent);
}

}  // namespace

PlayerView::PlayerView(QMediaPlayer* player, QWidget* parent) : QWidget(parent), m_video(makeVideoWidget(this))
{
    m_video->setAspectRatioMode(Qt::KeepAspectRatio);
    m_video->setAccessibleName(QStringLiteral("Video"));
    m_video->setGeometry(QRect());
    setPlayer(player);
}

void PlayerView::setPlayer(QMediaPlayer* player)
{
    if (player == m_player)
        return;
    if (m_player && m_player->videoOutput() == m_video)
        m_player->setVideoOutput(nullptr);
    m_player = player;
    if (m_player)
        m_player->setVideoOutput(m_video);
}

void PlayerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scheduleChildSync();
}

bool PlayerView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Moving into another window is when the view first has a size worth following.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        scheduleChildSync();
    return handled;
}

void PlayerView::scheduleChildSync()
{
    if (m_syncScheduled)
        return;
    m_syncScheduled = true;
    // Queued on the view itself, so a view deleted before the turn ends is never touched.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_syncScheduled = false;
            if (m_video->geometry() != rect())
                m_video->setGeometry(rect());
        },
        Qt::QueuedConnection);
}
