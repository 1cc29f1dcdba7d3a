#include "Platform/Media/AdmittedMedia.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Media/MediaVideoDecoder.h"

// The program's own open of a clip, apart from the decoder itself: the reader program builds the
// decoder too, and opens its one file itself.
std::expected<MediaVideoDecoder, MediaError> MediaVideoDecoder::open(const QString& path, int threads,
                                                                     std::stop_token stop)
{
    if (auto url = MediaFFmpeg::localUrl(path); !url)
        return std::unexpected(url.error());
    auto file = OpenedFile::open(path);
    if (!file)
        return std::unexpected(MediaError{MediaError::Code::openFailed, path, file.error().reason});
    if (auto admitted = MediaReadProcess::admit(*file, stop); !admitted)
        return std::unexpected(admitted.error());
    // A clip that grows part way was admitted by its largest picture; its decoder is held to it.
    // A file this program wrote has no facts kept, and never grows.
    QSize largest;
    qint64 largestBytes = 0;
    const std::optional<MediaInfo> facts = AdmittedMedia::factsOf(file->identity());
    const MediaStreamInfo* video = facts ? facts->firstVideo() : nullptr;
    if (video) {
        largest = video->codedSize;
        largestBytes = video->pictureBytes;
    }
    auto input = MediaFFmpeg::openOpenedInput(std::move(*file), MediaFFmpeg::ReadWatch{std::move(stop), {}}, video);
    if (!input)
        return std::unexpected(input.error());
    return open(std::move(*input), path, threads, largest, largestBytes);
}
