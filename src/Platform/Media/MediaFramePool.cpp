#include "Platform/Media/MediaFramePool.h"

#include "Platform/Media/MediaFFmpeg.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
}

namespace {

int lumaStride(int width)
{
    // Rows start on cache lines, as the vector loops of the encoder and OpenCV like them; the
    // chroma rows are half as long, as in FFmpeg's own frames (a stride of a whole 1 KiB would
    // put the rows of a plane on the same few cache sets).
    return (width + 63) & ~63;
}

}  // namespace

MediaFramePool::MediaFramePool(QSize size)
    : m_size(size)
    , m_lumaStride(lumaStride(size.width()))
    , m_chromaStride(m_lumaStride / 2)
{
    if (size.isEmpty() || size.width() % 2 || size.height() % 2)
        return;
    m_pool = av_buffer_pool_init(frameBytes(), nullptr);
}

size_t MediaFramePool::frameBytes() const
{
    return size_t(m_lumaStride) * m_size.height() + size_t(m_chromaStride) * m_size.height();
}

MediaFramePool::~MediaFramePool()
{
    av_buffer_pool_uninit(&m_pool);
}

void MediaFramePool::dropIdle() const
{
    const std::lock_guard hold(m_lock);
    if (!m_pool)
        return;
    AVBufferPool* fresh = av_buffer_pool_init(frameBytes(), nullptr);
    if (!fresh)
        return;
    // The old pool goes with the last of its buffers.
    av_buffer_pool_uninit(&m_pool);
    m_pool = fresh;
}

MediaFFmpeg::FramePtr MediaFramePool::take() const
{
    AVBufferRef* buffer = nullptr;
    {
        const std::lock_guard hold(m_lock);
        buffer = m_pool ? av_buffer_pool_get(m_pool) : nullptr;
    }
    if (!buffer)
        return {};
    MediaFFmpeg::FramePtr frame = MediaFFmpeg::makeBt709Frame(m_size);
    if (!frame) {
        av_buffer_unref(&buffer);
        return frame;
    }
    frame->buf[0] = buffer;
    uint8_t* at = frame->buf[0]->data;
    frame->data[0] = at;
    frame->linesize[0] = m_lumaStride;
    frame->data[1] = at + size_t(m_lumaStride) * m_size.height();
    frame->linesize[1] = m_chromaStride;
    frame->data[2] = frame->data[1] + size_t(m_chromaStride) * (m_size.height() / 2);
    frame->linesize[2] = m_chromaStride;
    frame->extended_data = frame->data;
    return frame;
}
