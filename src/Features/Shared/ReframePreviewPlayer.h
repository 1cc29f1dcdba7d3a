#pragma once

#include "Services/Composition/Compositor/ReframePreview.h"

#include <QImage>
#include <QWidget>

class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

// A live preview of a wide clip reframed for a narrower format: the clip plays, and each of its
// frames is drawn through the framing of that moment into a frame of the format's size, shown
// kept to its aspect. Nothing is rendered to disk.
class ReframePreviewPlayer : public QWidget {
public:
    // A player of `source` panning from `centerA` to `centerB` (fractions of the upright width)
    // in a frame of `renderSize`; null when the file holds no video. The caller starts it.
    static ReframePreviewPlayer* create(const QString& source, double centerA, double centerB, QSize renderSize,
                                        QWidget* parent = nullptr);
    // A player of that framing with nothing to play yet.
    explicit ReframePreviewPlayer(const ReframePreview& plan, QWidget* parent = nullptr);

    void play();
    void pause();

    QMediaPlayer* player() const { return m_player; }
    const ReframePreview& plan() const { return m_plan; }
    // The frame shown now, of the render size; null before the first.
    QImage currentFrame() const;

    // Shows the clip's picture as it is `seconds` into the clip, framed.
    void showPicture(const QImage& picture, double seconds);

    // A played frame's picture as the clip stores it. Some media back ends mark a frame with the
    // clip's turn (and mirroring), which Qt applies when it makes the frame's image; the framing
    // turns the stored picture itself, and a half-turned picture could not be told from a stored
    // one, so that turn is undone here.
    static QImage storedPicture(const QVideoFrame& frame);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void frameArrived(const QVideoFrame& frame);

    ReframePreview m_plan;
    QMediaPlayer* m_player;
    QVideoSink* m_sink;
    QImage m_picture;  // the clip's latest frame, drawn through the framing when painted
    double m_seconds = 0;
};
