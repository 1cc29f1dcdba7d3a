#pragma once

#include "Features/Trim/TrimPlayer.h"
#include "Platform/Tasks.h"
#include "Services/Composition/TrimPreview/TrimPreviewComposition.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

// The trim sheet's player on the media layer: it shows the decoded frame at its position, of the
// raw footage or of the edited item (the composition of retimed stretches the edit is made of,
// built on a worker, with a reversed window read forward from its reversed copy), and moves its
// position at its rate (-8 to 8) by 1/30 s of play every tick of its own timer, so its time
// never follows the wall clock. One reader per file stays open on the worker pool, one frame at
// a time, the latest asked-for frame next, so forward play decodes on instead of seeking each
// frame. The look runs as a second stage on the pool, so the next frame decodes while the look
// of the one before it runs; between the stages waits one frame at most, a newer one replacing
// it. Frames of an item since replaced are never shown. A seek completes once the frame at its
// time is on show. Main thread.
class TrimFramePlayer : public QObject, public TrimPlayer {
    Q_OBJECT
public:
    // `cache` holds the reversed windows; none: the process-wide one.
    explicit TrimFramePlayer(QObject* parent = nullptr, ReverseBakeCache* cache = nullptr);
    ~TrimFramePlayer() override;

    void showSource(const QString& path) override;
    void prepareEdited(const TrimPreview::Spec& spec, std::function<void(bool ok)> done) override;
    void showPrepared() override;
    void seek(double seconds, std::function<void()> done) override;
    void play(double rate) override;
    void pause() override;
    double itemDuration() const override;
    double currentTime() const override { return m_time; }

    static constexpr double maxRate = 8;
    static constexpr int ticksPerSecond = 30;

    bool isPlaying() const { return m_rate != 0; }
    double rate() const { return m_rate; }
    const QImage& frame() const { return m_frame; }
    // The source time of the frame on show; none before the first.
    std::optional<double> shownSourceTime() const { return m_shownSource; }
    QString buildError() const override { return m_buildError; }
    // One tick of play, as the timer gives it; for drivers that step the player themselves.
    void advance();

    // Runs on the worker over every decoded frame with its source time; it must hold only what
    // it was made with. A new hook redraws the frame on show, and frames made with the one it
    // replaced are never shown. Empty: frames as decoded.
    using LookHook = std::function<QImage(const QImage& frame, double sourceSeconds)>;
    void setLookHook(LookHook hook);

signals:
    void frameChanged(const QImage& frame);
    // The position moved while playing, in the shown item's time.
    void ticked(double itemTime);

private:
    struct Decoder;
    // A decoded frame on its way to the screen, with the request and item it was made for.
    struct StagedFrame {
        int number = 0;
        int itemNumber = 0;
        QImage image;
        double seconds = 0;
    };
    void requestFrame();
    void runLookStage();
    void deliver(StagedFrame staged, int lookNumber);
    void finishSeeks(int upTo);

    using Item = TrimPreviewComposition::Item;

    QString m_path;
    double m_sourceDuration = 0;
    ReverseBakeCache* m_cache = nullptr;
    std::shared_ptr<const Item> m_edited;
    std::shared_ptr<const Item> m_prepared;
    QString m_buildError;
    int m_buildNumber = 0;
    TaskHandle m_build;
    double m_time = 0;
    double m_rate = 0;
    QTimer* m_timer = nullptr;
    QImage m_frame;
    std::optional<double> m_shownSource;
    std::shared_ptr<Decoder> m_decoder;
    bool m_decoding = false;
    bool m_wantsFrame = false;
    int m_requested = 0;
    int m_delivered = 0;
    // Bumped whenever another item goes on show; a frame made for an older one is dropped.
    int m_itemNumber = 0;
    std::optional<StagedFrame> m_awaitingLook;
    bool m_looking = false;
    std::shared_ptr<const LookHook> m_look;
    int m_lookNumber = 0;
    QList<std::pair<int, std::function<void()>>> m_seekWaiters;
    int m_sourceNumber = 0;
    TaskHandle m_probe;
    TaskHandle m_decode;
    TaskHandle m_lookTask;
};
