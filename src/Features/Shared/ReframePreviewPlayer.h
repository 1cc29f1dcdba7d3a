#pragma once

#include "Services/Composition/Compositor/ReframePreview.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

// A live preview of a wide clip reframed for a narrower format: the clip plays, and each of its
// frames is drawn through the framing of that moment into a frame of the format's size, shown
// kept to its aspect. Nothing is rendered to disk.
class ReframePreviewPlayer : public QWidget {
public:
    // A player of `source` panning from `centerA` to `centerB` (fractions of the upright width)
    // in a frame of `renderSize`; null for an empty size. The file is read off the main thread:
    // one that holds no video, or is refused, leaves the player failed with nothing to play. The
    // caller starts it; it plays once the file is loaded.
    // `failedLater` hears on the main thread when it fails, while the player still stands.
    static ReframePreviewPlayer* create(const QString& source, double centerA, double centerB, QSize renderSize,
                                        QWidget* parent = nullptr, std::function<void()> failedLater = {});
    // A player of that framing with nothing to play yet.
    explicit ReframePreviewPlayer(const ReframePreview& plan, QWidget* parent = nullptr);

    void play();
    void pause();
    // Whether the file is still being read, and whether it turned out to have no video.
    bool isLoading() const;
    bool failed() const { return m_failed; }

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
    bool m_failed = false;
};
