/*
 * Decodes a clip a stretch at a time: a read seeks the one decoder kept open, drops the frames
 * before the stretch and gathers the rest until the stretch or the clip ends. Pictures are moved
 * unconverted into handles that can later be given to a writer. Reads share the decoder's
 * position, so they must not overlap.
 */
#include "Platform/Media/MediaWindowReader.h"

#include "Platform/Media/MediaVideoDecoder.h"
#include "Platform/Media/MediaWriter.h"

using namespace MediaFFmpeg;

namespace {

// Times computed from different time bases disagree in their last bits; an edge this close
// to a frame still counts as on it, the same way for both stretches that share the edge.
constexpr double kEdgeTolerance = 1e-6;

}  // namespace

struct MediaDecodedFrame::Data {
    MediaTimedFrame decoded;
};

MediaDecodedFrame::MediaDecodedFrame() = default;
MediaDecodedFrame::~MediaDecodedFrame() = default;
MediaDecodedFrame::MediaDecodedFrame(MediaDecodedFrame&&) noexcept = default;
MediaDecodedFrame& MediaDecodedFrame::operator=(MediaDecodedFrame&&) noexcept = default;

double MediaDecodedFrame::seconds() const
{
    // A default-made or moved-from frame holds no picture: its time reads as 0, and writeTo
    // refuses it.
    return d ? d->decoded.seconds : 0;
}

std::expected<void, MediaError> MediaDecodedFrame::writeTo(MediaWriter& writer, double at) const
{
    if (!d)
        return std::unexpected(MediaError{MediaError::Code::invalidRequest, {}, QStringLiteral("no picture")});
    return writer.addFrame(*d->decoded.frame, at);
}

struct MediaWindowReader::State {
    MediaVideoDecoder decoder;
};

MediaWindowReader::MediaWindowReader() = default;
MediaWindowReader::~MediaWindowReader() = default;

std::expected<std::unique_ptr<MediaWindowReader>, MediaError> MediaWindowReader::open(const QString& path)
{
    // A stretch is decoded in one pass, so the decoder may use every core.
    auto decoder = MediaVideoDecoder::open(path, 0);
    if (!decoder)
        return std::unexpected(decoder.error());
    std::unique_ptr<MediaWindowReader> reader(new MediaWindowReader());
    reader->m = std::make_unique<State>(State{std::move(*decoder)});
    return reader;
}

std::expected<std::vector<MediaDecodedFrame>, MediaError> MediaWindowReader::read(double from, double to,
                                                                                   std::stop_token stop)
{
    MediaVideoDecoder& decoder = m->decoder;
    decoder.watchStop(stop);
    // Both edges move down alike. With an edge at 2, a frame at 1.9999995 is past the earlier
    // stretch's high of 1.999999 and within the later one's low.
    const double low = from - kEdgeTolerance;
    const double high = to - kEdgeTolerance;
    if (auto sought = decoder.seek(from); !sought)
        return std::unexpected(sought.error());
    std::vector<MediaDecodedFrame> frames;
    for (;;) {
        // A cancelled or failed read gives back none of the frames gathered so far.
        if (stop.stop_requested())
            return std::unexpected(MediaError{MediaError::Code::cancelled, decoder.path(), {}});
        auto next = decoder.next();
        if (!next)
            return std::unexpected(next.error());
        // The frame that ends the stretch is dropped here; a later read seeks afresh rather than
        // going on from this point.
        if (!*next || (*next)->seconds >= high)
            return frames;
        if ((*next)->seconds >= low) {
            MediaDecodedFrame frame;
            frame.d = std::make_unique<MediaDecodedFrame::Data>(MediaDecodedFrame::Data{std::move(**next)});
            frames.push_back(std::move(frame));
        }
    }
}
