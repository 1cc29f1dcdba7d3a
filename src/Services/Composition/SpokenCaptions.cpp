#include "Services/Composition/SpokenCaptions.h"

#include "Platform/AtomicFile.h"
#include "Platform/RegularFile.h"

#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace SpokenCaptions {

namespace {

// The whole file, or none when reading fails or it holds more than the limit.
std::optional<QByteArray> readBounded(int fd)
{
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return bytes;
        if (bytes.size() + count > kMaxSidecarBytes)
            return std::nullopt;
        bytes.append(buffer, count);
    }
}

}  // namespace

QString sidecarPath(const QString& audioPath)
{
    return audioPath + QStringLiteral(".timings.json");
}

std::optional<QList<WordTiming>> load(const QString& audioPath)
{
    const QString path = sidecarPath(audioPath);
    auto opened = RegularFile::openForReading(path);
    if (!opened)
        return std::nullopt;
    const std::optional<QByteArray> bytes = readBounded(*opened);
    ::close(*opened);
    if (!bytes)
        return std::nullopt;
    auto document = Json::parse(*bytes);
    if (!document || !document->isArray())
        return std::nullopt;
    auto words = Json::read<QList<WordTiming>>(document->array());
    if (!words)
        return std::nullopt;
    return *words;
}

std::expected<void, FileError> save(const QList<WordTiming>& words, const QString& audioPath)
{
    const QString path = sidecarPath(audioPath);
    for (const WordTiming& word : words)
        if (!std::isfinite(word.start) || !std::isfinite(word.end))
            return std::unexpected(FileError{QStringLiteral("write"), path,
                                             QStringLiteral("a word's time is not a finite number"), EINVAL});
    return AtomicFile::write(path, Json::serialize(Json::write(words), false));
}

}  // namespace SpokenCaptions
