/*
 * Gathers a whole request into one buffer by draining a MediaAudioReader; an error from any read
 * drops what was gathered so far.
 */
#include "Platform/Media/MediaAudio.h"

#include "Platform/Media/MediaAudioReader.h"

namespace {

// Pieces of a second or so: the whole buffer is what the caller asked for anyway.
constexpr qsizetype kDecodeAudioPieceFrames = 65536;

}  // namespace

namespace Media {

std::expected<MediaAudioBuffer, MediaError> decodeAudio(const QString& path, const MediaAudioRequest& request,
                                                        std::stop_token stop)
{
    auto reader = MediaAudioReader::open(path, request, stop);
    if (!reader)
        return std::unexpected(reader.error());
    MediaAudioBuffer out;
    out.sampleRate = request.sampleRate;
    out.channels = request.channels;
    for (;;) {
        const auto piece = (*reader)->read(kDecodeAudioPieceFrames, stop);
        if (!piece)
            return std::unexpected(piece.error());
        // Only an empty piece ends the loop, not a short one: 100000 frames come as 65536, 34464,
        // then none. The counts grow with each read, so they are final only here.
        if (piece->empty()) {
            out.decodedSamples = (*reader)->decodedSamples();
            out.silencedSamples = (*reader)->silencedSamples();
            return out;
        }
        // Copied at once, since the next read invalidates the span.
        out.samples.insert(out.samples.end(), piece->begin(), piece->end());
    }
}

}  // namespace Media
