#pragma once

#include <QString>

// A failed media operation (probe, frame grab, audio decode, encode). FFmpeg's own error codes
// never leave the media layer: they end up as text in `detail`.
struct MediaError {
    enum class Code {
        refusedPath,     // not a local file path (a URL or another protocol)
        openFailed,      // missing, unreadable or not a media file
        noVideoTrack,
        noAudioTrack,
        noFrame,         // no frame near the requested time
        decodeFailed,
        encodeFailed,
        invalidRequest,  // sizes, rates or call order the layer cannot honour
        cancelled,
    };

    Code code = Code::openFailed;
    QString path;
    QString detail;

    bool isCancelled() const { return code == Code::cancelled; }
    QString description() const;
};
