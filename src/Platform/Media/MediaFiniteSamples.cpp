/*
 * Replaces infinite and not-a-number samples in a decoded floating-point frame by zeros and counts
 * them. The public function picks the sample type, a first pass only counts, and a second one
 * writes once the frame's buffers are its own.
 */
#include "Platform/Media/MediaFiniteSamples.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <cmath>

namespace {

template <typename Sample>
qint64 finiteSamplesSilence(AVFrame* frame, bool write)
{
    const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame->format)) != 0;
    const int channels = frame->ch_layout.nb_channels;
    const int planes = planar ? channels : 1;
    // Planar sound keeps one array a channel, packed sound interleaves them in one: 1024 stereo
    // samples are 2 planes of 1024 or 1 of 2048.
    const qint64 perPlane = planar ? qint64(frame->nb_samples) : qint64(frame->nb_samples) * channels;
    qint64 found = 0;
    for (int p = 0; p < planes; ++p) {
        auto* samples = reinterpret_cast<Sample*>(frame->extended_data[p]);
        for (qint64 i = 0; i < perPlane; ++i) {
            if (std::isfinite(samples[i]))
                continue;
            ++found;
            if (write)
                samples[i] = 0;
        }
    }
    return found;
}

template <typename Sample>
qint64 finiteSamplesOf(AVFrame* frame)
{
    // Looked for first: a frame that holds none, as every real one, is left shared.
    const qint64 found = finiteSamplesSilence<Sample>(frame, false);
    if (found == 0 || av_frame_make_writable(frame) < 0)
        return found;
    // Making the frame writable may move its samples to new buffers, so this pass fetches the
    // plane pointers afresh.
    return finiteSamplesSilence<Sample>(frame, true);
}

}  // namespace

namespace MediaFiniteSamples {

qint64 silenceNonFinite(AVFrame* frame)
{
    if (!frame || frame->nb_samples <= 0 || frame->ch_layout.nb_channels <= 0 || !frame->extended_data)
        return 0;
    switch (AVSampleFormat(frame->format)) {
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_FLTP: return finiteSamplesOf<float>(frame);
    case AV_SAMPLE_FMT_DBL:
    case AV_SAMPLE_FMT_DBLP: return finiteSamplesOf<double>(frame);
    default: return 0;
    }
}

}  // namespace MediaFiniteSamples
