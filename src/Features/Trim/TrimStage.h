#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

// The picture of the trim sheet: the frame at the playhead, fitted, with the clip's quarter turns
// and mirror; a vertical sheet shows the 9:16 crop of a wider frame at its centre. Main thread.
class TrimStage : public QWidget {
    Q_OBJECT
public:
    explicit TrimStage(QWidget* parent = nullptr);

    void setFrame(const QImage& frame);
    const QImage& frame() const { return m_frame; }
    // None: the whole frame; else the 9:16 crop around this fraction of the width.
    void setVerticalCrop(std::optional<double> center);
    void setTurns(int quarterTurns, bool mirrored);
    void setPlaceholder(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
    std::optional<double> m_crop;
    int m_turns = 0;
    bool m_mirrored = false;
    QString m_placeholder;
};
