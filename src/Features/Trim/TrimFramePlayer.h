#pragma once

#include "Features/Trim/TrimPlayer.h"
#include "Platform/Tasks.h"

#include <QImage>
#include <QObject>

#include <optional>

class QTimer;

// The least player: it shows the decoded frame at its position, of the raw footage or of the
// edited clip (the source frame the edit shows there), and moves its position at the rate it
// plays at in steps of its own timer. Decoding runs on the worker pool, one frame at a time,
// the latest asked-for frame next. Main thread.
class TrimFramePlayer : public QObject, public TrimPlayer {
    Q_OBJECT
public:
    explicit TrimFramePlayer(QObject* parent = nullptr);
    ~TrimFramePlayer() override;

    void showSource(const QString& path) override;
    void prepareEdited(const TrimPreview::Spec& spec, std::function<void(bool ok)> done) override;
    void showPrepared() override;
    void seek(double seconds, std::function<void()> done) override;
    void play(double rate) override;
    void pause() override;
    double itemDuration() const override;
    double currentTime() const override { return m_time; }

    bool isPlaying() const { return m_rate != 0; }
    const QImage& frame() const { return m_frame; }

signals:
    void frameChanged(const QImage& frame);
    // The position moved while playing, in the shown item's time.
    void ticked(double itemTime);

private:
    void advance();
    void requestFrame();
    double sourceSeconds() const;

    QString m_path;
    double m_sourceDuration = 0;
    std::optional<TrimPreview::Spec> m_edited;
    std::optional<TrimPreview::Spec> m_prepared;
    double m_time = 0;
    double m_rate = 0;
    QTimer* m_timer = nullptr;
    QImage m_frame;
    bool m_decoding = false;
    bool m_wantsFrame = false;
    int m_sourceNumber = 0;
    TaskHandle m_probe;
    TaskHandle m_decode;
};
