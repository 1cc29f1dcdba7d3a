/*
 * Checks a pool that hands out video frames whose pixel memory returns to it when the frame is
 * released. Each test takes frames, resets some of them, and compares the addresses of their first
 * buffers to tell a reused buffer from a separate one. Whole planes are also written, so that a
 * buffer too small or freed too early shows up under the sanitizers.
 */
#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaFramePool.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MediaFramePoolTest, givesSeparateAlignedBt709PlanesAndTakesABufferBackOnceItsPictureIsDone)
{
    const QSize size(70, 40);
    const MediaFramePool pool(size);
    ASSERT_TRUE(pool.isValid());
    MediaFFmpeg::FramePtr first = pool.take();
    ASSERT_TRUE(first && first->buf[0]);
    EXPECT_EQ(first->format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(QSize(first->width, first->height), size);
    EXPECT_EQ(first->colorspace, AVCOL_SPC_BT709);
    EXPECT_EQ(first->color_range, AVCOL_RANGE_MPEG);
    const int widths[] = {70, 35, 35};
    const int heights[] = {40, 20, 20};
    const uint8_t* end = first->buf[0]->data + first->buf[0]->size;
    for (int plane = 0; plane < 3; ++plane) {
        // Neither 70 nor 35 is a multiple of its alignment, so rows must be padded: a luma stride
        // of at least 128 and chroma strides of at least 64.
        EXPECT_EQ(first->linesize[plane] % (plane == 0 ? 64 : 32), 0) << plane;
        EXPECT_GE(first->linesize[plane], widths[plane]) << plane;
        const uint8_t* after = first->data[plane] + size_t(first->linesize[plane]) * heights[plane];
        // Planes must lie in order without overlapping, and the last must end inside buf[0], so
        // one buffer carries all three.
        EXPECT_LE(after, plane < 2 ? first->data[plane + 1] : end) << plane;
    }
    // Every sample written: the buffer holds the three planes whole.
    for (int plane = 0; plane < 3; ++plane)
        std::memset(first->data[plane], 0x80, size_t(first->linesize[plane]) * heights[plane]);

    MediaFFmpeg::FramePtr second = pool.take();
    ASSERT_TRUE(second);
    EXPECT_NE(second->buf[0]->data, first->buf[0]->data);
    const uint8_t* held = first->buf[0]->data;
    // With second still held, this is the only buffer given back, so the next take must return its
    // address. The saved pointer is only compared, never read through.
    first.reset();
    const MediaFFmpeg::FramePtr again = pool.take();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->buf[0]->data, held);
}

TEST(MediaFramePoolTest, anOddOrEmptySizeGivesNothingAndAPictureOutlivesItsPool)
{
    // One odd width, one odd height and one empty size, so each dimension is refused by itself;
    // 4:2:0 chroma halves both.
    for (const QSize size : {QSize(71, 40), QSize(70, 41), QSize(0, 0)}) {
        const MediaFramePool pool(size);
        EXPECT_FALSE(pool.isValid()) << size.width() << "x" << size.height();
        EXPECT_FALSE(pool.take()) << size.width() << "x" << size.height();
    }
    MediaFFmpeg::FramePtr kept;
    {
        const MediaFramePool pool(QSize(64, 32));
        kept = pool.take();
    }
    // The pool went out of scope at the brace above, so only the frame keeps its buffer alive
    // here.
    ASSERT_TRUE(kept);
    // The sanitizers would report a buffer freed with its pool.
    std::memset(kept->data[0], 16, size_t(kept->linesize[0]) * 32);
    EXPECT_EQ(kept->data[0][0], 16);
}

// Buffers idle when the pool lets them go are made afresh; those still held stay whole, and go
// back to the pool that gave them.
TEST(MediaFramePoolTest, idleBuffersGoWhileHeldOnesStayWhole)
{
    const MediaFramePool pool(QSize(64, 32));
    MediaFFmpeg::FramePtr held = pool.take();
    MediaFFmpeg::FramePtr idle = pool.take();
    ASSERT_TRUE(held && idle);
    std::memset(held->data[0], 16, size_t(held->linesize[0]) * 32);
    idle.reset();
    // One buffer is idle and one is out at this point, so both cases meet in a single call.
    pool.dropIdle();
    // The sanitizers would report a buffer freed while its picture holds it.
    EXPECT_EQ(held->data[0][64 * 31], 16);
    MediaFFmpeg::FramePtr fresh = pool.take();
    ASSERT_TRUE(fresh && fresh->buf[0]);
    // Compared with the held buffer only, since an allocator may hand a freed address out again.
    EXPECT_NE(fresh->buf[0]->data, held->buf[0]->data);
    std::memset(fresh->data[0], 32, size_t(fresh->linesize[0]) * 32);
    // One buffer from before the drop and one from after it both go back, and the pool must still
    // serve.
    held.reset();
    fresh.reset();
    EXPECT_TRUE(pool.take());
}

}  // namespace
