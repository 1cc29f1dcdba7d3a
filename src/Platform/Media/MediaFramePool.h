#pragma once

#include <QSize>

#include <memory>
#include <mutex>

struct AVBufferPool;
struct AVFrame;
namespace MediaFFmpeg {
struct FrameFreer;
}

// Buffers for the encoder's pictures of one size, each taken again once the encoder is done with
// the picture on it. A film converts or composes thousands of pictures of one size, and each
// fresh buffer would fault its memory in again; the pool holds as many as are ever in flight.
class MediaFramePool {
public:
    explicit MediaFramePool(QSize size);
    // Pictures still with the encoder keep their buffers; the pool goes with the last of them.
    ~MediaFramePool();
    MediaFramePool(const MediaFramePool&) = delete;
    MediaFramePool& operator=(const MediaFramePool&) = delete;

    QSize size() const { return m_size; }
    // Whether it gives pictures at all: its size is even and not empty, and memory did not run out.
    bool isValid() const
    {
        const std::lock_guard hold(m_lock);
        return m_pool != nullptr;
    }
    // Media layer only, any thread: a BT.709 planar 4:2:0 picture of the pool's size, its
    // samples not yet set, each luma row on a cache line; null when the size is empty or odd,
    // or memory ran out.
    std::unique_ptr<AVFrame, MediaFFmpeg::FrameFreer> take() const;
    // Any thread: lets the buffers no picture holds go, for a stretch of the film with fewer
    // pictures in flight than before; those still held go as their pictures do.
    void dropIdle() const;

private:
    size_t frameBytes() const;  // of one picture's planes, the luma's and both chromas' rows

    QSize m_size;
    int m_lumaStride = 0;
    int m_chromaStride = 0;
    mutable std::mutex m_lock;                // over `m_pool` once made
    mutable AVBufferPool* m_pool = nullptr;
};
