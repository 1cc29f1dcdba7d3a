#pragma once

#include <QPointer>
#include <QWidget>

class QMediaPlayer;
class QVideoWidget;

// Shows a player's video inside the view, kept to its aspect. The video widget does not follow
// the view's size during the layout pass that changed it: the view resizes it on a later turn
// of the event loop, once for any number of size changes within one turn, to the size the view
// has by then. The trim sheet lays its own effects around it.
class PlayerView : public QWidget {
public:
    explicit PlayerView(QMediaPlayer* player = nullptr, QWidget* parent = nullptr);

    QMediaPlayer* player() const { return m_player; }
    // Shows another player in the same video widget; the same player changes nothing.
    void setPlayer(QMediaPlayer* player);
    QVideoWidget* videoWidget() const { return m_video; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void scheduleChildSync();

    QVideoWidget* m_video;
    QPointer<QMediaPlayer> m_player;
    bool m_syncScheduled = false;
};
