/*
 * Paints one two-coloured picture, feeds it to a media writer once per frame, then adds an
 * optional tone and finishes the clip. The path is returned after finish succeeds; a failure at
 * any step before that gives an empty string.
 */
#include "ColourClips.h"

#include "Platform/Media/MediaWriter.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace ColourClips {

namespace {

constexpr int kSampleRate = 48000;

}  // namespace

QString write(const QString& path, QColor left, QColor right, const Options& options)
{
    MediaWriterSettings settings;
    settings.videoSize = options.size;
    settings.frameRate = options.frameRate;
    settings.rotation = options.rotation;
    // Has to be set before the writer is created from these settings.
    if (options.soundSeconds > 0)
        settings.audioSampleRate = kSampleRate;
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return {};
    QImage picture(options.size, QImage::Format_ARGB32_Premultiplied);
    // The right colour covers everything and the left is painted over it; at an odd width such as
    // 161, left gets 80 columns and right 81.
    picture.fill(right);
    QPainter(&picture).fillRect(QRect(0, 0, options.size.width() / 2, options.size.height()), left);
    auto frame = MediaVideoFrame::fromImage(picture);
    if (!frame)
        return {};
    // At least one frame: 0.01 s at 30 fps rounds to 0 and is raised to 1.
    const int frames = std::max(1, int(std::lround(options.seconds * options.frameRate)));
    for (int i = 0; i < frames; ++i)
        if (!(*writer)->addFrame(frame->sharedCopy()))
            return {};
    if (options.soundSeconds > 0) {
        std::vector<float> samples(size_t(std::lround(options.soundSeconds * kSampleRate)) * settings.audioChannels);
        // The whole-number division gives all channels of one frame the same point of the 440 Hz
        // wave.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.1f * float(std::sin(2 * M_PI * 440 * double(i / settings.audioChannels) / kSampleRate));
        if (!(*writer)->addAudio(samples))
            return {};
    }
    if (!(*writer)->finish())
        return {};
    return path;
}

}  // namespace ColourClips
