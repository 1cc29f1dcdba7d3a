#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QMediaPlayer;
class QPushButton;
class QSlider;

// A player's play-or-pause button and position slider, the controls a platform's inline player
// carries under its picture. Follows whichever player it is given; with none it is off.
class PlaybackControls : public QWidget {
public:
    // The accessible names of the button and the slider, which say what plays.
    PlaybackControls(const QString& playName, const QString& positionName, QWidget* parent = nullptr);

    void setPlayer(QMediaPlayer* player);
    QPushButton* playButton() const { return m_play; }
    QSlider* positionSlider() const { return m_position; }

private:
    void togglePlay();
    void showState();

    QPushButton* m_play;
    QSlider* m_position;
    QPointer<QMediaPlayer> m_player;
    QList<QMetaObject::Connection> m_links;
};
