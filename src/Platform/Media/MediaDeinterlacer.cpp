#include "Platform/Media/MediaDeinterlacer.h"

#include "Platform/Media/MediaVideoDecoder.h"

#include <deque>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/pixdesc.h>
}

namespace {

bool interlacedOrder(int fieldOrder)
{
    return fieldOrder == AV_FIELD_TT || fieldOrder == AV_FIELD_BB || fieldOrder == AV_FIELD_TB
        || fieldOrder == AV_FIELD_BT;
}

// Of FFmpeg's field orders, those whose top field is shown first. Its own writers and the
// decoders that take the order from the container (uncompressed 4:2:2, raw video) read the first
// letter as the field shown first, whatever its header says of TB and BT: files made with it,
// and those it decodes, agree.
bool topShownFirst(int fieldOrder)
{
    return fieldOrder == AV_FIELD_TT || fieldOrder == AV_FIELD_TB;
}

}  // namespace

struct MediaDeinterlacer::State {
    struct GraphFreer {
        void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
    };
    using GraphPtr = std::unique_ptr<AVFilterGraph, GraphFreer>;
    // A picture given to the filter and not yet out of it: the filter counts its own times in
    // half the clip's steps, so the picture made whole takes these back.
    struct Given {
        double seconds = 0;
        int64_t pts = AV_NOPTS_VALUE;
        int64_t bestEffort = AV_NOPTS_VALUE;
    };

    QString path;
    int fieldOrder = AV_FIELD_UNKNOWN;
    AVRational timeBase{1, 90000};
    AVRational rate{30, 1};
    int threads = 1;
    bool on = false;       // the clip is interlaced
    bool refused = false;  // its pictures are of a form the filter does not take: they pass as they are
    GraphPtr graph;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    int width = 0;
    int height = 0;
    int format = -1;
    std::deque<Given> inside;
    std::deque<MediaTimedFrame> ready;  // made whole, to hand out before anything else
    std::optional<Decoded> after;       // what came after the pictures being let out of the filter

    MediaError failure(int rc) const
    {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(rc, text, sizeof text);
        return MediaError{MediaError::Code::decodeFailed, path,
                          rc == AVERROR(ENOMEM) ? QStringLiteral("out of memory") : QString::fromUtf8(text)};
    }

    void drop()
    {
        graph.reset();
        source = sink = nullptr;
        inside.clear();
    }

    // A graph for pictures of `picture`'s form; false where the filter does not take it.
    bool build(const AVFrame* picture)
    {
        drop();
        // A picture in a device's memory, or of a form the filter cannot read, is not converted
        // for it: the filter graph is told never to put a scaler of its own in.
        const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(AVPixelFormat(picture->format));
        if (!described || (described->flags & AV_PIX_FMT_FLAG_HWACCEL) || picture->hw_frames_ctx)
            return false;
        // A form it refuses is an answer, not a fault.
        const MediaFFmpeg::QuietLog quiet;
        GraphPtr made(avfilter_graph_alloc());
        if (!made)
            return false;
        made->nb_threads = threads;
        avfilter_graph_set_auto_convert(made.get(), AVFILTER_AUTO_CONVERT_NONE);
        const AVRational aspect = picture->sample_aspect_ratio.num > 0 && picture->sample_aspect_ratio.den > 0
            ? picture->sample_aspect_ratio
            : AVRational{1, 1};
        const QByteArray args = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=%6/%7:"
                                               "frame_rate=%8/%9")
                                    .arg(picture->width).arg(picture->height).arg(picture->format)
                                    .arg(timeBase.num).arg(timeBase.den).arg(aspect.num).arg(aspect.den)
                                    .arg(rate.num).arg(rate.den)
                                    .toLatin1();
        const auto add = [&](AVFilterContext** filter, const char* kind, const char* name, const char* options) {
            return avfilter_graph_create_filter(filter, avfilter_get_by_name(kind), name, options, nullptr, made.get()) >= 0;
        };
        AVFilterContext* in = nullptr;
        AVFilterContext* whole = nullptr;
        AVFilterContext* out = nullptr;
        // One picture out for each picture in, only those flagged interlaced (every picture of a
        // clip whose field order says so is flagged before it goes in), each by its own fields'
        // order.
        if (!add(&in, "buffer", "in", args.constData())
            || !add(&whole, "bwdif", "whole", "mode=send_frame:parity=auto:deint=interlaced")
            || !add(&out, "buffersink", "out", nullptr) || avfilter_link(in, 0, whole, 0) < 0
            || avfilter_link(whole, 0, out, 0) < 0 || avfilter_graph_config(made.get(), nullptr) < 0)
            return false;
        graph = std::move(made);
        source = in;
        sink = out;
        width = picture->width;
        height = picture->height;
        format = picture->format;
        return true;
    }

    // Takes what the filter has made whole into `ready`.
    std::expected<void, MediaError> take()
    {
        for (;;) {
            MediaFFmpeg::FramePtr frame = MediaFFmpeg::makeFrame();
            if (!frame)
                return std::unexpected(failure(AVERROR(ENOMEM)));
            const int rc = av_buffersink_get_frame(sink, frame.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return {};
            if (rc < 0)
                return std::unexpected(failure(rc));
            if (inside.empty())
                continue;  // never: one out for each in
            const Given given = inside.front();
            inside.pop_front();
            frame->pts = given.pts;
            frame->best_effort_timestamp = given.bestEffort;
            ready.push_back(MediaTimedFrame{std::move(frame), given.seconds});
        }
    }

    // Lets the filter's last picture out, and the graph go.
    std::expected<void, MediaError> flush()
    {
        if (!graph)
            return {};
        if (const int rc = av_buffersrc_add_frame_flags(source, nullptr, 0); rc < 0) {
            drop();
            return std::unexpected(failure(rc));
        }
        auto taken = take();
        drop();
        return taken;
    }

    std::expected<void, MediaError> put(MediaTimedFrame picture)
    {
        AVFrame* frame = picture.frame.get();
        if (!frame->interlaced_frame && interlacedOrder(fieldOrder)) {
            frame->interlaced_frame = 1;
            frame->top_field_first = topShownFirst(fieldOrder) ? 1 : 0;
        }
        inside.push_back(Given{picture.seconds, frame->pts, frame->best_effort_timestamp});
        if (const int rc = av_buffersrc_add_frame_flags(source, frame, 0); rc < 0) {
            drop();
            return std::unexpected(failure(rc));
        }
        return take();
    }
};

MediaDeinterlacer::MediaDeinterlacer() = default;

MediaDeinterlacer::MediaDeinterlacer(const AVStream* stream, int threads, const QString& path)
    : m(std::make_unique<State>())
{
    m->path = path;
    m->fieldOrder = stream->codecpar->field_order;
    m->timeBase = stream->time_base.num > 0 && stream->time_base.den > 0 ? stream->time_base : AVRational{1, 90000};
    const AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                               : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        m->rate = rate;
    m->threads = std::max(0, threads);
}

MediaDeinterlacer::~MediaDeinterlacer() = default;
MediaDeinterlacer::MediaDeinterlacer(MediaDeinterlacer&&) noexcept = default;
MediaDeinterlacer& MediaDeinterlacer::operator=(MediaDeinterlacer&&) noexcept = default;

bool MediaDeinterlacer::interlaced(const AVFrame* picture, int fieldOrder)
{
    return picture && (picture->interlaced_frame || interlacedOrder(fieldOrder));
}

bool MediaDeinterlacer::active() const
{
    return m && m->on && !m->refused;
}

void MediaDeinterlacer::reset()
{
    if (!m)
        return;
    m->drop();
    m->ready.clear();
    m->after.reset();
}

MediaDeinterlacer::Decoded MediaDeinterlacer::next(const std::function<Decoded()>& decoded)
{
    if (!m)
        return decoded();
    State& s = *m;
    for (;;) {
        if (!s.ready.empty()) {
            MediaTimedFrame picture = std::move(s.ready.front());
            s.ready.pop_front();
            return std::optional<MediaTimedFrame>(std::move(picture));
        }
        Decoded got = s.after ? std::move(*s.after) : decoded();
        s.after.reset();
        AVFrame* frame = got && *got ? (*got)->frame.get() : nullptr;
        // Decided at the first picture that says so; a progressive clip costs this test alone.
        if (frame && !s.on && !s.refused)
            s.on = interlaced(frame, s.fieldOrder);
        if (!s.on || s.refused)
            return got;
        // The end, damage without a picture, an error: the picture the filter holds comes first.
        if (!frame) {
            if (!s.graph)
                return got;
            auto flushed = s.flush();
            if (!flushed)
                return std::unexpected(flushed.error());
            s.after = std::move(got);
            continue;
        }
        // A clip whose pictures change their form part way: those of the old form are let out first.
        if (s.graph && (frame->width != s.width || frame->height != s.height || frame->format != s.format)) {
            auto flushed = s.flush();
            if (!flushed)
                return std::unexpected(flushed.error());
            s.after = std::move(got);
            continue;
        }
        if (!s.graph && !s.build(frame)) {
            s.refused = true;
            s.ready.push_back(std::move(**got));
            continue;
        }
        if (auto put = s.put(std::move(**got)); !put)
            return std::unexpected(put.error());
    }
}
