#pragma once

#include "Platform/Media/MediaError.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QTransform>

#include <array>
#include <expected>
#include <optional>
#include <stop_token>

// Video: a stream's set-up as FFmpeg's look at its first pictures left it, beyond what its
// container says: its decoder's picture form, pixel aspect, field order and colours. The program's
// own open of an admitted clip puts it back rather than decoding those pictures once more
// (MediaFFmpeg::openOpenedInput): that look decodes a key picture on one thread, a third of a
// second for a drone's 4K picture, and a film of large clips opens each only once the one before
// has let its decoder go, while its encoder waits. A drone's film of twelve such clips on fifteen
// cores took 45 s with it put back, against 52 s.
struct MediaStreamSetup {
    bool known = false;
    QSize size;
    QString pixelFormat;  // FFmpeg's name
    int aspectNum = 0;
    int aspectDen = 1;
    // Each as FFmpeg numbers it: field order, colour range, primaries, transfer, matrix, chroma
    // siting, profile, level, decoding delay, bits of a raw sample.
    std::array<int, 10> numbers{};

    bool operator==(const MediaStreamSetup&) const = default;
};

// What a media file holds, read from its headers without decoding pictures.
struct MediaStreamInfo {
    enum class Kind { video, audio, coverPicture, other };

    Kind kind = Kind::other;
    QString codec;          // FFmpeg's short codec name, "h264", "aac", …
    QSize codedSize;        // video and cover pictures: as stored
    QSize displaySize;      // video: pixel aspect and rotation applied
    QSize naturalSize;      // video: pixel aspect applied, in the stored orientation
    QTransform displayMatrix;  // video: stored picture (y down) → shown picture; identity without one
    int rotation = 0;       // video: clockwise quarter turns for display, in degrees
    double frameRate = 0;   // video: average frames per second, 0 when unknown
    int bitDepth = 8;       // video: bits of each stored sample
    qint64 pictureBytes = 0;  // video: one decoded picture's bytes, every plane at its samples' size
    qint64 frameCount = 0;  // video: as the container states it, 0 when unknown
    qint64 bitRate = 0;     // average bits per second as the file states it, 0 when unknown
    int sampleRate = 0;     // audio
    int channels = 0;       // audio
    double durationSeconds = 0;
    MediaStreamSetup setup;  // video

    bool operator==(const MediaStreamInfo&) const = default;
};

struct MediaInfo {
    QString formatName;
    double durationSeconds = 0;
    QList<MediaStreamInfo> streams;
    QMap<QString, QString> metadata;  // container tags as stored
    std::optional<QDateTime> creationTime;

    bool hasVideo() const { return firstVideo() != nullptr; }
    bool hasAudio() const { return firstAudio() != nullptr; }
    // The first real video stream (never a cover picture), or null.
    const MediaStreamInfo* firstVideo() const;
    const MediaStreamInfo* firstAudio() const;
    // The first video stream's size as shown, or none without video.
    std::optional<QSize> displaySize() const;

    bool operator==(const MediaInfo&) const = default;
};

namespace Media {

// Reads the streams, duration and container tags of a local file: the first time in the reader
// program, under its limits (MediaReadProcess), and while the file is unchanged from what that
// found, without reading it again. A file that keeps the reader busy past its limit, or a stop,
// ends the probe with an error.
std::expected<MediaInfo, MediaError> probe(const QString& path, std::stop_token stop = {});

// Probes each file as probe() does, several at once, and answers in the order given. Opening a
// clip decodes a few of its pictures to learn their form: a film of twenty 1080p clips waited
// 1.4 s for them one after another before its first frame.
QList<std::expected<MediaInfo, MediaError>> probeAll(const QList<QString>& paths, std::stop_token stop = {});

}  // namespace Media
