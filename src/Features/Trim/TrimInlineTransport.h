#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class TrimSheetModel;

// The transport laid over the bottom of a vertical sheet's picture when that picture is already
// 9:16 (nothing to frame) and neither turned nor mirrored: play/pause, a scrubber over the whole
// clip and the playhead's time. A scrub shows the raw footage and goes back to the edited
// preview when it ends, as the timeline's playhead does. Main thread.
class TrimInlineTransport : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 34;
    static constexpr int scrubSteps = 1000;

    explicit TrimInlineTransport(TrimSheetModel& model, QWidget* parent = nullptr);

    // Follows the sheet's state; the scrubber stays where the user holds it.
    void refresh();

    QPushButton* playButton() const { return m_play; }
    QSlider* scrubber() const { return m_scrub; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void scrubbed(int value);

    TrimSheetModel& m_model;
    QPushButton* m_play = nullptr;
    QSlider* m_scrub = nullptr;
    QLabel* m_time = nullptr;
    bool m_following = false;
};
