#pragma once

#include "Features/MediaDetail/DetailZoom.h"
#include "Models/Listing/Project.h"

#include <QDialog>

class MediaDetailStage;
class PlaybackControls;
class PlayerView;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QStackedWidget;

// The media detail viewer over a copy of a listing: every still and clip of its media list in
// stored order, paged with the arrows; a still decoded on a worker (3000 pixels at most) and
// zoomed and panned on its stage, a clip in a paused player above its play button and position.
// A decode that finishes after a page turn is dropped. Escape, Space and "Done" close it.
// Read-only. Main thread.
class PhotoDetailView : public QDialog {
    Q_OBJECT
public:
    PhotoDetailView(Project project, const QUuid& photoID, QWidget* parent = nullptr);
    ~PhotoDetailView() override;

    int index() const { return m_index; }
    DetailZoom& zoom() { return m_zoom; }
    MediaDetailStage* stage() const { return m_stage; }
    bool isLoading() const { return m_loading; }
    QMediaPlayer* player() const { return m_player; }
    PlaybackControls* playbackControls() const { return m_playback; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* positionLabel() const { return m_position; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QWidget* zoomGroup() const { return m_zoomGroup; }
    QLabel* zoomReadout() const { return m_percent; }
    QPushButton* fitButton() const { return m_fit; }
    QPushButton* actualSizeButton() const { return m_actual; }

public slots:
    void showPrevious();
    void showNext();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    void refresh();

    Project m_project;
    DetailZoom m_zoom;
    int m_index = 0;
    quint64 m_generation = 0;
    bool m_loading = false;
    QString m_clipRefusal;  // why the shown clip's file was refused
    bool m_refreshing = false;
    QMediaPlayer* m_player = nullptr;
    QStackedWidget* m_stack;
    MediaDetailStage* m_stage;
    PlayerView* m_playerView;
    PlaybackControls* m_playback;
    QWidget* m_clipPage = nullptr;
    QLabel* m_name;
    QLabel* m_position;
    QPushButton* m_previous;
    QPushButton* m_next;
    QWidget* m_zoomGroup;
    QSlider* m_slider;
    QLabel* m_percent;
    QPushButton* m_fit;
    QPushButton* m_actual;
};
