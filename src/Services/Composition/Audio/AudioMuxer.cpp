#include "Services/Composition/Audio/AudioMuxer.h"

#include "Platform/MediaProbe.h"
#include "Platform/MediaRemuxer.h"
#include "Services/Composition/Audio/AudioMixBuilder.h"
#include "Services/Composition/Audio/AudioMixRenderer.h"

#include <memory>

namespace AudioMuxer {

namespace {

MuxError muxError(const MediaError& error)
{
    switch (error.code) {
    case MediaError::Code::cancelled:
        return MuxError::cancelled();
    case MediaError::Code::noVideoTrack:
        return MuxError::noVideoTrack();
    default:
        return MuxError::exportFailed(error.description());
    }
}

}  // namespace

QString MuxError::description() const
{
    switch (kind) {
    case Kind::exportFailed:
        return QStringLiteral("Export failed: %1").arg(detail);
    case Kind::noVideoTrack:
        return QStringLiteral("Rendered video has no video track.");
    case Kind::noAudioTrack:
        return QStringLiteral("Music file has no audio track.");
    case Kind::cancelled:
        return QStringLiteral("Cancelled");
    }
    return {};
}

std::expected<void, MuxError> mux(const QString& videoPath, const FilmSound& sound, const QString& destination,
                                  std::stop_token stop, double musicStart)
{
    if (stop.stop_requested())
        return std::unexpected(MuxError::cancelled());
    const auto film = Media::probe(videoPath);
    if (!film)
        return std::unexpected(muxError(film.error()));
    if (!film->hasVideo())
        return std::unexpected(MuxError::noVideoTrack());
    const auto mix = AudioMixBuilder::addAudio(film->durationSeconds, sound, musicStart);
    if (!mix)
        return std::unexpected(muxError(mix.error()));

    std::optional<MediaRemuxAudio> audio;
    std::unique_ptr<AudioMixRenderer> renderer;
    if (*mix) {
        renderer = std::make_unique<AudioMixRenderer>(**mix);
        audio.emplace();
        audio->sampleRate = AudioMixRenderer::kSampleRate;
        audio->channels = AudioMixRenderer::kChannels;
        audio->nextBlock = [&renderer, stop] { return renderer->next(stop); };
    }
    if (auto written = Media::remuxWithAudio(videoPath, destination, audio, stop); !written)
        return std::unexpected(muxError(written.error()));
    return {};
}

}  // namespace AudioMuxer
