#pragma once

#include "Services/VideoGenerator/VideoGenerator.h"

#include <QList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

// An image-to-video back end that answers at once from memory: the bytes of a tiny real clip,
// or a chosen error. It records every request and, when gated, holds each call until the gate
// opens (or the call is stopped, which answers cancelled). Safe to call from several threads.
// Keys name its provider and model version, so tests of keys can pose as any back end.
// Its clones share its record, gate and error, so a test sees what a generation's copy did.
class FakeVideoGenerator final : public VideoGenerator {
public:
    explicit FakeVideoGenerator(QString modelVersion = QStringLiteral("fake-v1"),
                                QString providerID = QStringLiteral("fake"));

    std::unique_ptr<VideoGenerator> clone() const override { return std::make_unique<FakeVideoGenerator>(*this); }
    QString providerID() const override { return m_providerID; }
    QString modelVersion() const override { return m_modelVersion; }

    std::expected<QByteArray, VideoGeneratorError> generate(const ClipRequest& request,
                                                            std::stop_token stop) const override;

    // Every later call fails with `error`; none answers the clip again.
    void failWith(const VideoGeneratorError& error);
    // Later calls wait for openGate() (or their stop).
    void closeGate();
    void openGate();
    // A stopped call still holds until the gate opens before it answers cancelled, as a back end
    // does that notices a stop only between polls: a generation stopped but not yet ended.
    void holdAfterStop();

    int calls() const;
    QList<ClipRequest> requests() const;
    // Blocks until `count` calls have come in; false after a few seconds without them.
    bool waitForCalls(int count) const;

    // The clip every successful call answers: a second of flat colour, made once per run.
    static QByteArray clipBytes();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable_any changed;
        QList<ClipRequest> requests;
        std::optional<VideoGeneratorError> error;
        bool gateOpen = true;
        bool holdAfterStop = false;
    };

    QString m_modelVersion;
    QString m_providerID;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
