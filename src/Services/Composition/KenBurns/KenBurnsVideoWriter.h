#pragma once

#include "Models/Presets/CaptionStyle.h"
#include "Platform/Media/MediaMetadata.h"
#include "Platform/Media/MediaRemuxer.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Services/Composition/Job/RenderedTextSpan.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <stop_token>

// Writes a render timeline as an H.264 film, drawing every frame itself: the stills
// with their camera moves or the frames of their sources, then the flash, grain, letterbox bars,
// captions, a floating intro, spoken captions and a corner caption. Frames are drawn on several
// workers at once while one encoder takes them in order; only a few frames are ever held. The
// film's sound and tags, when given, go into the same file in the same pass.
struct KenBurnsVideoWriter {
    struct WriterError {
        enum class Kind { setupFailed, writeFailed, cancelled, stillUnreadable };
        Kind kind = Kind::writeFailed;
        QString message;  // stillUnreadable: the still's file name
        QString reason;   // stillUnreadable: why, when known

        static WriterError setupFailed(const QString& message) { return {Kind::setupFailed, message, {}}; }
        static WriterError writeFailed(const QString& message) { return {Kind::writeFailed, message, {}}; }
        static WriterError cancelled() { return {Kind::cancelled, {}, {}}; }
        static WriterError stillUnreadable(const QString& fileName, const QString& reason = {})
        {
            return {Kind::stillUnreadable, fileName, reason};
        }
        bool isCancelled() const { return kind == Kind::cancelled; }
        // "Video writer setup failed: …", "Video write failed: …"
        QString description() const;

        bool operator==(const WriterError&) const = default;
    };

    // Told the share of frames written, 0…1: at the first frame, every 30 frames, and 1 at the end.
    using Progress = std::function<void(double)>;

    QSize renderSize;
    int fps = 30;
    CaptionStyle captionStyle = CaptionStyle::lowerThird;
    QImage persistentCaption;  // null: none
    QList<RenderedTextSpan> spokenSpans;
    std::optional<BrandedCards::FloatingIntro> floatingIntro;
    double floatingIntroStart = 0;
    QList<QImage> grainTiles;
    double grainAlpha = 0;
    std::optional<double> letterboxAspect;
    // How many frames are drawn ahead of the encoder: 0 picks by the frame size and the cores, at
    // most six.
    int framesInFlight = 0;
    // Encoded beside the picture and pulled as far as the picture has got, so the film is
    // written once; none: a film without sound.
    std::optional<MediaRemuxAudio> sound;
    QList<ContainerTag> tags;     // the film's container tags
    qint64 videoBitRate = 0;  // average bits per second; 0: bitRate(renderSize)

    // Replaces any file at `path`, only once the film is whole: on failure or cancellation the
    // file that was there stays as it was and nothing else is left beside it.
    std::expected<void, WriterError> write(const RenderTimeline& timeline, const QString& path,
                                           const Progress& progress = {}, std::stop_token stop = {}) const;

    // The frames a timeline makes: its length times the rate, rounded down.
    static qint64 frameCount(const RenderTimeline& timeline, int fps);
    // 16 Mbit/s at 1920 × 1080, scaled by the pixel count, never below 16 Mbit/s.
    static qint64 bitRate(QSize renderSize);
};
