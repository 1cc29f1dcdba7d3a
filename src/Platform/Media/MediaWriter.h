#pragma once

#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaMetadata.h"
#include "Platform/Media/MediaRemuxer.h"

#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>

#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>

struct AVFrame;
class MediaFramePool;

// What the writer produces: H.264 (High, yuv420p, BT.709 tags) and AAC in an MP4 whose index
// is at the front. A file may have video only, audio only, or both.
struct MediaWriterSettings {
    QSize videoSize;             // even width and height; invalid: no video track
    int frameRate = 30;
    int frameRateDenominator = 1;  // frameRate / frameRateDenominator frames per second (30000 / 1001)
    int crf = 18;
    qint64 videoBitRate = 0;       // average bits per second, held to it by a rate buffer; 0: quality `crf`
    QString preset = QStringLiteral("veryfast");
    int rotation = 0;            // clockwise quarter turns a player applies for display, in degrees
    int audioSampleRate = 0;     // 0: no audio track
    int audioChannels = 2;
    int audioBitRate = 192000;
    QMap<QString, QString> metadata;  // container tags, e.g. "creation_time" as ISO-8601
    // A finished film's descriptive tags, written in the same pass as its picture and sound:
    // with any, the file is marked Apple M4V and names no tool unless one is among them.
    QList<ContainerTag> tags;
    // The frames the film will have, when known before the first: room for the index is then
    // kept at the front and the file is written once, where otherwise the whole film is moved
    // behind its index at the end. The writer must then be given no more frames than this.
    qint64 expectedFrames = 0;
    // What the film holds beside the encoder that its threads' share gives way to (the decoders
    // of the clips it plays); it has fewer threads for it.
    qint64 heldBesideEncoder = 0;
    // The frame from which that is held no more (the first after the film's last clip): from it
    // on the film is encoded at the threads it would have had without it. 0: held to the end.
    qint64 heldBesideEncoderUntil = 0;

    bool operator==(const MediaWriterSettings&) const = default;
};

// A picture already converted to what the video encoder takes (planar YUV 4:2:0, BT.709). The
// conversion is a good share of a frame's cost, so it is made on whichever thread drew the
// picture, beside the encoder rather than in its way.
class MediaVideoFrame {
public:
    MediaVideoFrame();
    ~MediaVideoFrame();
    MediaVideoFrame(MediaVideoFrame&&) noexcept;
    MediaVideoFrame& operator=(MediaVideoFrame&&) noexcept;

    // Any thread. `image` is premultiplied ARGB32 or RGB32 (others are converted first) with an
    // even width and height; the picture is on a buffer of `pool` when that is of its size.
    static std::expected<MediaVideoFrame, MediaError> fromImage(const QImage& image,
                                                                const MediaFramePool* pool = nullptr);
    // Media layer only, any thread: another handle on a decoded picture that already is what the
    // encoder takes (planar 4:2:0, BT.709 at studio range), without copying it; none otherwise.
    static std::optional<MediaVideoFrame> fromDecoded(const AVFrame& picture);

    QSize size() const;
    // Another handle on the same picture, for encoding one picture more than once.
    MediaVideoFrame sharedCopy() const;
    // Media layer only: the planes, for composing them into another picture; null when empty.
    const AVFrame* picture() const;

private:
    friend class MediaWriter;
    struct Data;
    std::unique_ptr<Data> d;
};

// Writes one MP4. The file is built beside its destination under a hidden name and moved into
// place by finish(), so a writer dropped half-way leaves no partial film behind. One writer
// belongs to one thread at a time.
class MediaWriter {
public:
    static std::expected<std::unique_ptr<MediaWriter>, MediaError> create(const QString& path,
                                                                          const MediaWriterSettings& settings);
    ~MediaWriter();
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    // The next video frame; its size must be the video size.
    std::expected<void, MediaError> addFrame(const QImage& frame);
    // The next video frame, converted beforehand; its size must be the video size.
    std::expected<void, MediaError> addFrame(MediaVideoFrame frame);
    // The next video frame, converted beforehand, shown at `seconds` from the start: on the
    // frame-rate grid and always after the frame before it.
    std::expected<void, MediaError> addFrame(MediaVideoFrame frame, double seconds);
    // Media layer only: a decoded picture of any size and pixel format, scaled to the video size
    // and shown at `seconds` from the start, on the frame-rate grid and always after the frame
    // before it.
    std::expected<void, MediaError> addFrame(const AVFrame& picture, double seconds);
    // Interleaved float samples at the writer's rate and channel count; any amount at a time.
    std::expected<void, MediaError> addAudio(std::span<const float> samples);
    // Takes blocks from `sound` (at the writer's rate and channel count) until the sound written
    // covers `seconds` (none: until `sound` ends), so that sound and picture go into the file
    // side by side. After an empty block nothing more is taken. `stop` ends it as cancelled.
    std::expected<void, MediaError> addAudioUntil(const MediaRemuxAudio& sound, std::optional<double> seconds,
                                                  std::stop_token stop = {});
    // Flushes both encoders, writes the index and moves the file into place.
    std::expected<void, MediaError> finish();

    qint64 framesWritten() const;

    // The frame threads the H.264 encoder of pictures of `videoSize` is given on `cores` cores:
    // x264's own pick (one and a half a core, two rows of blocks each at least) while the frames
    // of those past the first fit the encoder's share of the frame budget, so that a film's peak
    // does not grow with the machine; two at least where the rows allow.
    static int encoderThreads(QSize videoSize, int cores, qint64 heldBesideEncoder = 0);
    // The threads x264's lookahead splits each frame's analysis over: what x264 gives it at its
    // own pick of frame threads on `cores` cores (a third of them at the films' preset, a slice of
    // eight rows of blocks each at least), whatever memory leaves the frame threads. Every frame
    // passes through the lookahead in turn, and x264 sizes it from the frame threads it runs; cut
    // with them, it is what they wait for. On 15 cores, 900 grainy 1080p frames took x264 at
    // fourteen frame threads 6.3 to 6.6 s with its four, 5.4 to 5.7 s with seven, and 5.5 to 5.9
    // s at its own pick of twenty-two, which holds 180 MB more.
    static int encoderLookaheadThreads(QSize videoSize, int cores);

    // Removes from `folder` the staging files of writers that are no more (a run killed in
    // mid-film): those no lock holds that have not changed for ten minutes. Those of writers
    // still at work, in this process or another, stay, also where their locks are not seen.
    static void sweepDeadStaging(const QString& folder);
    // The same for `base` and each folder in it, one level down (the output folder and its
    // listings' folders), until `stop` is asked.
    static void sweepDeadStagingBelow(const QString& base, std::stop_token stop = {});

private:
    MediaWriter();
    struct State;
    std::unique_ptr<State> m;
};
