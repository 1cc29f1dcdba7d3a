/*
 * Joins a film's picture with its mixed sound and reports failures as MuxError. mux probes the
 * picture, lets soundtrack build the mix for the probed duration, and hands both to the remuxer.
 * soundtrack only plans the mix and wraps a renderer in a callback; the samples are decoded and
 * mixed as that callback is called.
 */
#include "Services/Composition/Audio/AudioMuxer.h"

#include "Platform/Log.h"
#include "Platform/Media/MediaProbe.h"
#include "Services/Composition/Audio/AudioMixBuilder.h"
#include "Services/Composition/Audio/AudioMixRenderer.h"

#include <QFileInfo>

#include <memory>

namespace AudioMuxer {

namespace {

// Cancellation and a missing picture keep their own kinds so that callers can tell them apart;
// every other media error becomes exportFailed with its description as the detail.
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

QString musicLeftOutNotice(const QString& musicPath)
{
    return QStringLiteral("The music \u201c%1\u201d could not be read, so the film has no music.")
        .arg(QFileInfo(musicPath).fileName());
}

std::expected<Soundtrack, MuxError> soundtrack(double seconds, const FilmSound& sound, double musicStart,
                                               std::stop_token stop)
{
    Soundtrack track;
    FilmSound playable = sound;
    // The track is the user's choice, stored long before this render: a file moved or spoiled
    // since then costs the film its music, not the film itself.
    if (sound.musicPath) {
        // Probed ahead of the mix because addAudio fails as a whole on a file it cannot probe.
        // Music that opens but has no sound passes here and is left out by the builder, without a
        // notice.
        if (const auto music = Media::probe(*sound.musicPath); !music) {
            Log::warning(QStringLiteral("Quintara: film rendered without its music: %1").arg(music.error().description()));
            track.musicLeftOut = musicLeftOutNotice(*sound.musicPath);
            playable.musicPath.reset();
        }
    }
    const auto mix = AudioMixBuilder::addAudio(seconds, playable, musicStart);
    if (!mix)
        return std::unexpected(muxError(mix.error()));
    if (*mix) {
        // Shared with the callback, which keeps the renderer alive after this function returns.
        // The renderer moves forward with each block, so the sound can be pulled through only
        // once.
        auto renderer = std::make_shared<AudioMixRenderer>(**mix);
        MediaRemuxAudio audio;
        audio.sampleRate = AudioMixRenderer::kSampleRate;
        audio.channels = AudioMixRenderer::kChannels;
        audio.nextBlock = [renderer, stop] { return renderer->next(stop); };
        track.audio = std::move(audio);
    }
    return track;
}

std::expected<Muxed, MuxError> mux(const QString& videoPath, const FilmSound& sound, const QString& destination,
                                   std::stop_token stop, double musicStart, const QList<ContainerTag>& tags)
{
    if (stop.stop_requested())
        return std::unexpected(MuxError::cancelled());
    const auto film = Media::probe(videoPath);
    if (!film)
        return std::unexpected(muxError(film.error()));
    if (!film->hasVideo())
        return std::unexpected(MuxError::noVideoTrack());
    // The probed duration sets the length of the mix, and with it where the music is cut and fades
    // out.
    auto track = soundtrack(film->durationSeconds, sound, musicStart, stop);
    if (!track)
        return std::unexpected(track.error());
    // An error while decoding a voice-over or the music arises during this call, not in
    // soundtrack, since that is when the blocks are pulled.
    if (auto written = Media::remuxWithAudio(videoPath, destination, track->audio, stop, tags); !written)
        return std::unexpected(muxError(written.error()));
    return Muxed{track->musicLeftOut};
}

}  // namespace AudioMuxer
