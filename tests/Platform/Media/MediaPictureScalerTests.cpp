/*
 * Checks that scaled pictures stay inside the memory their layout asks for, and that the frame
 * reader hands out images with that same layout. The first test decodes a frame of a generated
 * clip, scales it into a buffer followed by guard bytes, and compares it with an image the scaler
 * allocates itself. The second goes through the reader, once directly and once by way of a picked
 * frame.
 */
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaPictureScaler.h"
#include "Platform/Media/MediaVideoDecoder.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr qsizetype kScalerGuardBytes = 4096;
constexpr unsigned char kScalerGuard = 0xA5;

struct ScalerCase {
    QSize clip;
    QSize to;
};

std::string scalerCaseName(const ScalerCase& c)
{
    return QStringLiteral("%1x%2 to %3x%4")
        .arg(c.clip.width())
        .arg(c.clip.height())
        .arg(c.to.width())
        .arg(c.to.height())
        .toStdString();
}

}  // namespace

class MediaPictureScalerTest : public MediaFixtures::ClipFolderTest {};

// Widths that are no multiple of swscale's blocks, scaled and at the clip's own size: the
// conversion writes nothing past the room the layout keeps, and what it writes is the picture.
TEST_F(MediaPictureScalerTest, writesNothingPastTheRoomItsLayoutKeeps)
{
    const QList<ScalerCase> cases = {
        {{1080, 1920}, {607, 1079}},
        {{1918, 1080}, {1918, 1080}},
        {{1918, 1080}, {959, 539}},
        {{66, 48}, {37, 29}},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(scalerCaseName(c));
        MediaFixtures::ClipOptions options;
        options.size = c.clip;
        options.seconds = 0.1;
        options.audioSampleRate = 0;
        const QString movie = clip(QStringLiteral("%1x%2.mp4").arg(c.clip.width()).arg(c.clip.height()), options);
        auto decoder = MediaVideoDecoder::open(movie, 1);
        ASSERT_TRUE(decoder.has_value());
        auto decoded = decoder->next();
        ASSERT_TRUE(decoded.has_value() && decoded->has_value());
        // The frame is borrowed from the decoded picture, which has to stay alive through both
        // conversions.
        const AVFrame* frame = (*decoded)->frame.get();

        const MediaPictureScaler::Layout layout = MediaPictureScaler::layout(c.to);
        // At four bytes a pixel, a row 607 wide needs 2428 bytes; the next multiple of 64 is 2432.
        ASSERT_GE(layout.stride, qsizetype(c.to.width()) * 4);
        EXPECT_EQ(layout.stride % 64, 0);
        // aligned_alloc wants a size that is a multiple of its alignment, so the sum is rounded
        // up: 4097 would become 4160. The extra bytes are guarded too.
        const qsizetype total = (layout.bytes + kScalerGuardBytes + 63) / 64 * 64;
        auto* buffer = static_cast<uchar*>(std::aligned_alloc(64, size_t(total)));
        ASSERT_NE(buffer, nullptr);
        std::memset(buffer, kScalerGuard, size_t(total));
        MediaPictureScaler scaler;
        {
            // The image only wraps the buffer and does not own it; the block ends its life before
            // the buffer is freed.
            QImage into(buffer, c.to.width(), c.to.height(), layout.stride, QImage::Format_ARGB32_Premultiplied);
            ASSERT_TRUE(scaler.scaleInto(frame, into));
            // Had the image moved to memory of its own, the guard bytes would stay untouched
            // whatever the conversion wrote.
            ASSERT_EQ(into.constBits(), buffer) << "converted in place";
            const auto scaled = scaler.scaled(frame, c.to);
            ASSERT_TRUE(scaled.has_value());
            EXPECT_EQ(scaled->bytesPerLine(), layout.stride);
            EXPECT_EQ(*scaled, into);
        }
        // Counting starts at the end of the layout's room, so padding at the ends of rows, which
        // belongs to that room, may be written.
        qsizetype touched = 0;
        for (qsizetype i = layout.bytes; i < total; ++i)
            touched += buffer[i] != kScalerGuard ? 1 : 0;
        std::free(buffer);
        EXPECT_EQ(touched, 0) << "bytes written after the room";
    }
}

// Every picture a clip's reader hands back upright comes from such an image.
TEST_F(MediaPictureScalerTest, theReadersPicturesAreLaidOutForTheScaler)
{
    MediaFixtures::ClipOptions options;
    options.size = QSize(1080, 1920);
    options.seconds = 0.1;
    options.audioSampleRate = 0;
    auto reader = MediaFrameReader::open(clip(QStringLiteral("tall.mp4"), options));
    ASSERT_TRUE(reader.has_value());
    MediaFrameRequest request;
    // Only the width limits here: the clip is already 1920 high, and 607 is no multiple of the
    // scaler's blocks.
    request.maxSize = QSize(607, 1920);
    const auto frame = (*reader)->frame(request);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->width(), 607);
    EXPECT_EQ(frame->bytesPerLine(), MediaPictureScaler::layout(frame->size()).stride);
    EXPECT_EQ(reinterpret_cast<quintptr>(frame->constBits()) % 64, 0u);

    // Picking first and converting later has to give the same pixels and row length as asking for
    // the frame at once.
    auto picked = (*reader)->pick(request);
    ASSERT_TRUE(picked.has_value());
    const auto converted = picked->toImage();
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(converted->bytesPerLine(), MediaPictureScaler::layout(converted->size()).stride);
    EXPECT_EQ(*converted, *frame);
}
