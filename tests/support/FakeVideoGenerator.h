#pragma once

#include "Services/VideoGenerator/VideoGenerator.h"

#include <QList>

#include <condition_variable>
#include <mutex>
#include <optional>

// An image-to-video back end that answers at once from memory: the bytes of a tiny real clip,
// or a chosen error. It records every request and, when gated, holds each call until the gate
// opens (or the call is stopped, which answers cancelled). Safe to call from several threads.
class FakeVideoGenerator final : public VideoGenerator {
public:
    explicit FakeVideoGenerator(QString modelVersion = QStringLiteral("fake-v1"));

    QString providerID() const override { return QStringLiteral("fake"); }
    QString modelVersion() const override { return m_modelVersion; }

    std::expected<QByteArray, VideoGeneratorError> generate(const ClipRequest& request,
                                                            std::stop_token stop) const override;

    // Every later call fails with `error`; none answers the clip again.
    void failWith(const VideoGeneratorError& error);
    // Later calls wait for openGate() (or their stop).
    void closeGate();
    void openGate();

    int calls() const;
    QList<ClipRequest> requests() const;
    // Blocks until `count` calls have come in; false after a few seconds without them.
    bool waitForCalls(int count) const;

    // The clip every successful call answers: a second of flat colour, made once per run.
    static QByteArray clipBytes();

private:
    QString m_modelVersion;
    mutable std::mutex m_mutex;
    mutable std::condition_variable_any m_changed;
    mutable QList<ClipRequest> m_requests;
    std::optional<VideoGeneratorError> m_error;
    bool m_gateOpen = true;
};
