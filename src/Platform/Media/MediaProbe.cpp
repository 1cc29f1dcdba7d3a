#include "Platform/Media/MediaProbe.h"

#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Tasks.h"

#include <algorithm>

using namespace MediaFFmpeg;

namespace {

// Each probe the reader program makes holds a decoder and a few decoded pictures: at 1080p some
// 20 MB while it runs.
constexpr int kProbesAtOnce = 8;

Tasks& probers()
{
    // Never torn down: a probe still running when the process ends is not waited for.
    static Tasks* pool = new Tasks(std::min(Tasks::cores(), kProbesAtOnce));
    return *pool;
}

}  // namespace

const MediaStreamInfo* MediaInfo::firstVideo() const
{
    for (const auto& s : streams)
        if (s.kind == MediaStreamInfo::Kind::video)
            return &s;
    return nullptr;
}

const MediaStreamInfo* MediaInfo::firstAudio() const
{
    for (const auto& s : streams)
        if (s.kind == MediaStreamInfo::Kind::audio)
            return &s;
    return nullptr;
}

std::optional<QSize> MediaInfo::displaySize() const
{
    if (const auto* video = firstVideo())
        return video->displaySize;
    return std::nullopt;
}

namespace Media {

std::expected<MediaInfo, MediaError> probe(const QString& path, std::stop_token stop)
{
    if (auto url = localUrl(path); !url)
        return std::unexpected(url.error());
    auto file = OpenedFile::open(path);
    if (!file)
        return std::unexpected(MediaError{MediaError::Code::openFailed, path, file.error().reason});
    return MediaReadProcess::facts(std::move(*file), std::move(stop));
}

QList<std::expected<MediaInfo, MediaError>> probeAll(const QList<QString>& paths, std::stop_token stop)
{
    QList<std::expected<MediaInfo, MediaError>> results(paths.size(), std::unexpected(MediaError{}));
    if (paths.size() == 1) {
        results[0] = probe(paths[0], stop);
        return results;
    }
    // Each probe writes only its own answer, into a list that is no longer shared.
    std::expected<MediaInfo, MediaError>* answers = results.data();
    QList<TaskHandle> running;
    running.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i)
        running.append(probers().run([&paths, answers, stop, i](std::stop_token) { answers[i] = probe(paths[i], stop); }));
    for (const TaskHandle& probing : running)
        probing.wait();
    return results;
}

}  // namespace Media
