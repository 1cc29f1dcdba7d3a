#include "support/FakeVideoGenerator.h"

#include "support/ColourClips.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>

FakeVideoGenerator::FakeVideoGenerator(QString modelVersion) : m_modelVersion(std::move(modelVersion)) {}

std::expected<QByteArray, VideoGeneratorError> FakeVideoGenerator::generate(const ClipRequest& request,
                                                                            std::stop_token stop) const
{
    std::unique_lock lock(m_mutex);
    m_requests.append(request);
    m_changed.notify_all();
    if (!m_changed.wait(lock, stop, [this] { return m_gateOpen; }))
        return std::unexpected(VideoGeneratorError::of(VideoGeneratorError::Kind::cancelled));
    if (m_error)
        return std::unexpected(*m_error);
    return clipBytes();
}

void FakeVideoGenerator::failWith(const VideoGeneratorError& error)
{
    const std::scoped_lock lock(m_mutex);
    m_error = error;
}

void FakeVideoGenerator::closeGate()
{
    const std::scoped_lock lock(m_mutex);
    m_gateOpen = false;
}

void FakeVideoGenerator::openGate()
{
    {
        const std::scoped_lock lock(m_mutex);
        m_gateOpen = true;
    }
    m_changed.notify_all();
}

int FakeVideoGenerator::calls() const
{
    const std::scoped_lock lock(m_mutex);
    return int(m_requests.size());
}

QList<ClipRequest> FakeVideoGenerator::requests() const
{
    const std::scoped_lock lock(m_mutex);
    return m_requests;
}

bool FakeVideoGenerator::waitForCalls(int count) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_requests.size() >= count; });
}

QByteArray FakeVideoGenerator::clipBytes()
{
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        const QString path = ColourClips::write(dir.filePath(QStringLiteral("fake-clip.mp4")), Qt::darkCyan,
                                                ColourClips::Options{QSize(64, 36), 1, 10});
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}
