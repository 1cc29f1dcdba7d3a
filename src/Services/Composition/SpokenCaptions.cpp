/*
 * Stores the word timings of an audio file as a JSON array in a file beside it, found from the
 * audio's path alone. Reading yields the whole list or nothing, so a file that cannot be read and
 * one that is malformed look the same to the caller.
 */
#include "Services/Composition/SpokenCaptions.h"

#include "Platform/AtomicFile.h"
#include "Platform/RegularFile.h"

#include <cerrno>
#include <cmath>

namespace SpokenCaptions {

QString sidecarPath(const QString& audioPath)
{
    return audioPath + QStringLiteral(".timings.json");
}

std::optional<QList<WordTiming>> load(const QString& audioPath)
{
    const auto bytes = RegularFile::readAll(sidecarPath(audioPath), kMaxSidecarBytes);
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
    // JSON has no notation for infinity or NaN, so one such time refuses the whole list before the
    // file is touched.
    for (const WordTiming& word : words)
        if (!std::isfinite(word.start) || !std::isfinite(word.end))
            return std::unexpected(FileError{QStringLiteral("write"), path,
                                             QStringLiteral("a word's time is not a finite number"), EINVAL});
    return AtomicFile::write(path, Json::serialize(Json::write(words), false));
}

}  // namespace SpokenCaptions
