#pragma once

#include "Platform/Media/MediaMetadata.h"
#include "Platform/Media/MediaRemuxer.h"
#include "Services/Composition/Audio/FilmSound.h"

#include <QList>
#include <QString>

#include <expected>
#include <optional>
#include <stop_token>

// The sound of a film, mixed by the audio mix builder with the music starting with the film
// unless asked otherwise: handed to the writer that encodes the picture, or laid under a picture
// already written, which is then copied as it is, never encoded again. Any thread.
namespace AudioMuxer {

struct MuxError {
    enum class Kind { exportFailed, noVideoTrack, noAudioTrack, cancelled };

    Kind kind = Kind::exportFailed;
    QString detail;  // exportFailed: the reason

    static MuxError exportFailed(const QString& detail) { return {Kind::exportFailed, detail}; }
    static MuxError noVideoTrack() { return {Kind::noVideoTrack, {}}; }
    static MuxError noAudioTrack() { return {Kind::noAudioTrack, {}}; }
    static MuxError cancelled() { return {Kind::cancelled, {}}; }

    bool isCancelled() const { return kind == Kind::cancelled; }
    QString description() const;

    bool operator==(const MuxError&) const = default;
};

// The mixed sound of a film, block by block, and what of the asked-for sound it lacks.
struct Soundtrack {
    std::optional<MediaRemuxAudio> audio;  // none: nothing can be heard
    // A stored music track that cannot be opened or read leaves the film without music rather
    // than failing it; this says so, for the render's notices.
    std::optional<QString> musicLeftOut;
};

// "The music “<file name>” could not be read, so the film has no music."
QString musicLeftOutNotice(const QString& musicPath);

// The sound of a film of `seconds`, mixed as it is pulled; `stop` ends the pulling with a
// cancelled error. A voice-over that cannot be opened fails it.
std::expected<Soundtrack, MuxError> soundtrack(double seconds, const FilmSound& sound, double musicStart = 0,
                                               std::stop_token stop = {});

// What a film was written without.
struct Muxed {
    std::optional<QString> musicLeftOut;  // as in Soundtrack

    bool operator==(const Muxed&) const = default;
};

// Writes `destination` as the picture of `videoPath` with the mixed sound, without any sound
// track when nothing can be heard, and with `tags` as its container tags; any sound of the input
// is dropped. The music starts at `musicStart` film seconds. An existing file is replaced only on
// success; after a failure or a stop nothing is left at `destination`.
std::expected<Muxed, MuxError> mux(const QString& videoPath, const FilmSound& sound, const QString& destination,
                                   std::stop_token stop = {}, double musicStart = 0, const QList<ContainerTag>& tags = {});

}  // namespace AudioMuxer
