#pragma once

#include "Services/Composition/Audio/FilmSound.h"

#include <QString>

#include <expected>
#include <stop_token>

// Lays music and voice-over under a film whose picture was written without sound. The picture
// is copied as it is, never encoded again; the sound is mixed by the audio mix builder, with
// the music starting with the film unless asked otherwise.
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

// Writes `destination` as the picture of `videoPath` with the mixed sound, without any sound
// track when nothing can be heard; any sound of the input is dropped. The music starts at
// `musicStart` film seconds. An existing file is replaced only on success; after a failure or a
// stop nothing is left at `destination`.
std::expected<void, MuxError> mux(const QString& videoPath, const FilmSound& sound, const QString& destination,
                                  std::stop_token stop = {}, double musicStart = 0);

}  // namespace AudioMuxer
