/*
 * Each generate() call records its request, waits at the gate and then answers with the chosen
 * error or the clip. One mutex guards the shared state, and one condition variable serves both the
 * gate and waitForCalls(). To catch a call in flight, a test closes the gate, starts the work,
 * waits for the call and then opens the gate or requests a stop.
 */
#include "support/FakeVideoGenerator.h"

#include "support/ColourClips.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>

FakeVideoGenerator::FakeVideoGenerator(QString modelVersion, QString providerID)
    : m_modelVersion(std::move(modelVersion)), m_providerID(std::move(providerID))
{
}

std::expected<QByteArray, VideoGeneratorError> FakeVideoGenerator::generate(const ClipRequest& request,
                                                                            std::stop_token stop) const
{
    State& state = *m_state;
    std::unique_lock lock(state.mutex);
    // Recorded before the gate, so waitForCalls() sees a call that is still held.
    state.requests.append(request);
    // Gate waiters and call waiters share this variable, so all are woken and each checks its own
    // condition.
    state.changed.notify_all();
    // This gives false only when a stop is requested while the gate is closed. With the gate open,
    // even a call already stopped goes on to its normal answer.
    if (!state.changed.wait(lock, stop, [&state] { return state.gateOpen; })) {
        // This wait takes no stop token, so only openGate() ends it, and the answer is still
        // cancelled.
        if (state.holdAfterStop)
            state.changed.wait(lock, [&state] { return state.gateOpen; });
        return std::unexpected(VideoGeneratorError::of(VideoGeneratorError::Kind::cancelled));
    }
    // Read after the gate, so failWith() also reaches a call that was being held.
    if (state.error)
        return std::unexpected(*state.error);
    return clipBytes();
}

void FakeVideoGenerator::failWith(const VideoGeneratorError& error)
{
    const std::scoped_lock lock(m_state->mutex);
    m_state->error = error;
}

void FakeVideoGenerator::closeGate()
{
    const std::scoped_lock lock(m_state->mutex);
    m_state->gateOpen = false;
}

void FakeVideoGenerator::holdAfterStop()
{
    const std::scoped_lock lock(m_state->mutex);
    m_state->holdAfterStop = true;
}

void FakeVideoGenerator::openGate()
{
    {
        const std::scoped_lock lock(m_state->mutex);
        m_state->gateOpen = true;
    }
    m_state->changed.notify_all();
}

int FakeVideoGenerator::calls() const
{
    const std::scoped_lock lock(m_state->mutex);
    return int(m_state->requests.size());
}

QList<ClipRequest> FakeVideoGenerator::requests() const
{
    const std::scoped_lock lock(m_state->mutex);
    return m_state->requests;
}

bool FakeVideoGenerator::waitForCalls(int count) const
{
    std::unique_lock lock(m_state->mutex);
    // More calls than `count` also satisfy this.
    return m_state->changed.wait_for(lock, std::chrono::seconds(5),
                                     [&] { return m_state->requests.size() >= count; });
}

QByteArray FakeVideoGenerator::clipBytes()
{
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        const QString path = ColourClips::write(dir.filePath(QStringLiteral("fake-clip.mp4")), Qt::darkCyan,
                                                ColourClips::Options{QSize(64, 36), 1, 10});
        QFile file(path);
        // The bytes are read into memory before `dir` removes its folder at the end of the lambda.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}
