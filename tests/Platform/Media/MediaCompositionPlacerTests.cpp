#include "Platform/Media/MediaCompositionPlacer.h"
#include "Platform/Media/MediaFFmpeg.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// A 64 × 48 phone picture at 10 bits: dark grey, its top-left quarter light, so that where that
// quarter lands tells the turn.
MediaFFmpeg::FramePtr tenBitPicture(AVPixelFormat format = AV_PIX_FMT_YUV420P10LE,
                                    AVColorSpace colorspace = AVCOL_SPC_BT709)
{
    MediaFFmpeg::FramePtr picture = MediaFFmpeg::makeFrame();
    picture->format = format;
    picture->width = 64;
    picture->height = 48;
    picture->colorspace = colorspace;
    picture->color_range = AVCOL_RANGE_MPEG;
    if (av_frame_get_buffer(picture.get(), 0) < 0)
        return {};
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane ? 32 : 64;
        const int height = plane ? 24 : 48;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(picture->data[plane] + y * picture->linesize[plane]);
            for (int x = 0; x < width; ++x)
                row[x] = plane ? 512 : (x < width / 2 && y < height / 2 ? 800 : 200);
        }
    }
    if (format == AV_PIX_FMT_YUVA420P10LE)
        std::memset(picture->data[3], 0xff, size_t(picture->linesize[3]) * 48);
    return picture;
}

MediaFFmpeg::FramePtr framePlanes(QSize size)
{
    MediaFFmpeg::FramePtr frame = MediaFFmpeg::makeBt709Frame(size);
    if (frame && av_frame_get_buffer(frame.get(), 0) < 0)
        frame.reset();
    return frame;
}

int lumaAt(const AVFrame& frame, double fx, double fy)
{
    return frame.data[0][int(fy * frame.height) * frame.linesize[0] + int(fx * frame.width)];
}

// Each quarter turn and mirror, shrunk to half: the light quarter lands where the turn puts the
// picture's top-left corner, and the rest stays dark.
TEST(MediaCompositionPlacer, turnsMirrorsAndShrinksATenBitPictureOntoTheFramesPlanes)
{
    struct Case {
        const char* name;
        QTransform toFrame;
        QSize frame;
        double lightX, lightY;  // the middle of the quarter that should be light, in fractions of the frame
    };
    const Case cases[] = {
        {"upright", QTransform::fromScale(0.5, 0.5), {32, 24}, 0.25, 0.25},
        {"a quarter turn clockwise", QTransform().rotate(90) * QTransform::fromTranslate(48, 0) * QTransform::fromScale(0.5, 0.5),
         {24, 32}, 0.75, 0.25},
        {"a quarter turn back", QTransform().rotate(-90) * QTransform::fromTranslate(0, 64) * QTransform::fromScale(0.5, 0.5),
         {24, 32}, 0.25, 0.75},
        {"upside down", QTransform().rotate(180) * QTransform::fromTranslate(64, 48) * QTransform::fromScale(0.5, 0.5),
         {32, 24}, 0.75, 0.75},
        {"mirrored", QTransform::fromScale(-1, 1) * QTransform::fromTranslate(64, 0) * QTransform::fromScale(0.5, 0.5),
         {32, 24}, 0.75, 0.25},
        {"turned and mirrored", QTransform(0, 1, 1, 0, 0, 0) * QTransform::fromScale(0.5, 0.5), {24, 32}, 0.25, 0.25},
    };
    const MediaFFmpeg::FramePtr picture = tenBitPicture();
    ASSERT_TRUE(picture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaFFmpeg::FramePtr frame = framePlanes(c.frame);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(MediaCompositionPlacer::suits(*picture, c.toFrame, c.frame));
        ASSERT_TRUE(MediaCompositionPlacer::place(*picture, c.toFrame, *frame));
        // 800 and 200 of 1023 are about 200 and 50 of 255.
        for (const double x : {0.25, 0.75})
            for (const double y : {0.25, 0.75}) {
                const bool light = x == c.lightX && y == c.lightY;
                EXPECT_NEAR(lumaAt(*frame, x, y), light ? 200 : 50, 6) << x << ", " << y;
            }
        EXPECT_NEAR(frame->data[1][frame->linesize[1] * (c.frame.height() / 4) + c.frame.width() / 4], 128, 2);
    }
}

// A window of a larger picture, as a portrait clip filling a landscape frame shows it: only the
// window is scaled, and it fills the frame.
TEST(MediaCompositionPlacer, placesTheWindowTheFrameShows)
{
    const MediaFFmpeg::FramePtr picture = tenBitPicture();
    ASSERT_TRUE(picture);
    // The picture's top-left 32 × 24, enlarged to 48 × 36: all of it light.
    const QTransform toFrame = QTransform::fromScale(1.5, 1.5);
    MediaFFmpeg::FramePtr frame = framePlanes({48, 36});
    ASSERT_TRUE(MediaCompositionPlacer::place(*picture, toFrame, *frame));
    for (const double x : {0.05, 0.5, 0.95})
        for (const double y : {0.05, 0.5, 0.95})
            EXPECT_NEAR(lumaAt(*frame, x, y), 200, 12) << x << ", " << y;
}

// What is left to drawing: colours of another matrix, a see-through picture, a transform that
// turns by less than a quarter or leaves part of the frame uncovered.
TEST(MediaCompositionPlacer, leavesToDrawingWhatItCannotPlaceExactly)
{
    const MediaFFmpeg::FramePtr picture = tenBitPicture();
    const MediaFFmpeg::FramePtr bt601 = tenBitPicture(AV_PIX_FMT_YUV420P10LE, AVCOL_SPC_SMPTE170M);
    const MediaFFmpeg::FramePtr withAlpha = tenBitPicture(AV_PIX_FMT_YUVA420P10LE);
    ASSERT_TRUE(picture && bt601 && withAlpha);
    const QTransform half = QTransform::fromScale(0.5, 0.5);
    EXPECT_FALSE(MediaCompositionPlacer::suits(*bt601, half, {32, 24}));
    EXPECT_FALSE(MediaCompositionPlacer::suits(*withAlpha, half, {32, 24}));
    EXPECT_FALSE(MediaCompositionPlacer::suits(*picture, QTransform().rotate(30) * half, {16, 12}));
    EXPECT_FALSE(MediaCompositionPlacer::suits(*picture, QTransform::fromScale(0.25, 0.25), {32, 24}));
    EXPECT_FALSE(MediaCompositionPlacer::suits(*picture, half * QTransform::fromTranslate(2, 0), {32, 24}));
    MediaFFmpeg::FramePtr frame = framePlanes({32, 24});
    EXPECT_FALSE(MediaCompositionPlacer::place(*bt601, half, *frame));
}

}  // namespace
