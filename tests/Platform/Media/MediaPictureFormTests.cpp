#include "Platform/FrameBudget.h"
#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaPictureForm.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

// A picture's bytes follow its sampling, its bits and its alpha, and its words say all three:
// the refusal a user reads names what makes the clip too much.
TEST(MediaPictureFormTest, aPictureIsCountedAndNamedByItsSamplingBitsAndAlpha)
{
    struct Case {
        AVPixelFormat format;
        QSize size;
        qint64 bytes;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {AV_PIX_FMT_YUV420P, QSize(7680, 4320), qint64(7680) * 4320 * 3 / 2, "7680 × 4320 in 4:2:0 at 8 bits", false},
        {AV_PIX_FMT_YUV420P10LE, QSize(3840, 2160), qint64(3840) * 2160 * 3, "3840 × 2160 in 4:2:0 at 10 bits", false},
        {AV_PIX_FMT_YUV422P10LE, QSize(8192, 4320), qint64(8192) * 4320 * 4, "8192 × 4320 in 4:2:2 at 10 bits", false},
        {AV_PIX_FMT_YUV444P12LE, QSize(8192, 4320), qint64(8192) * 4320 * 6, "8192 × 4320 in 4:4:4 at 12 bits", true},
        {AV_PIX_FMT_YUV444P10LE, QSize(7680, 4320), qint64(7680) * 4320 * 6, "7680 × 4320 in 4:4:4 at 10 bits", true},
        {AV_PIX_FMT_YUVA444P12LE, QSize(8192, 4320), qint64(8192) * 4320 * 8, "8192 × 4320 in 4:4:4 with alpha at 12 bits", true},
        {AV_PIX_FMT_YUVA444P10LE, QSize(4096, 2160), qint64(4096) * 2160 * 8, "4096 × 2160 in 4:4:4 with alpha at 10 bits", false},
        {AV_PIX_FMT_GRAY8, QSize(640, 480), qint64(640) * 480, "640 × 480 in grey at 8 bits", false},
    };
    for (const Case& c : cases) {
        const MediaPictureForm form = MediaPictureForm::of(c.size, c.format);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(form.bytes(), c.bytes);
        EXPECT_EQ(form.text(), QString::fromUtf8(c.text));
        const auto refusal = MediaFFmpeg::pictureFormRefusal(form);
        EXPECT_EQ(refusal.has_value(), c.refused);
        if (refusal)
            EXPECT_EQ(*refusal, QStringLiteral("its pictures are %1, more than a film decodes").arg(form.text()));
    }
    // A format not known counts as 4:2:0 at 8 bits.
    EXPECT_EQ(MediaPictureForm::of(QSize(1920, 1080), AV_PIX_FMT_NONE).bytes(), qint64(1920) * 1080 * 3 / 2);
}

// A clip's decoder is counted by its pictures and its threads: 5.1K at 10 bits is decoded in the
// program, 8K, whose decoder would hold more even at one thread, in the media reader.
TEST(MediaPictureFormTest, theFrameBudgetCountsADecoderByItsPicturesAndThreads)
{
    const auto bytesOf = [](AVPixelFormat format, QSize size) { return MediaPictureForm::of(size, format).bytes(); };
    const qint64 hd = bytesOf(AV_PIX_FMT_YUV420P, QSize(1920, 1080));
    const qint64 fourKDeep = bytesOf(AV_PIX_FMT_YUV420P10LE, QSize(3840, 2160));
    const qint64 eightK = bytesOf(AV_PIX_FMT_YUV420P, QSize(7680, 4320));
    const qint64 eightKDci = bytesOf(AV_PIX_FMT_YUV422P10LE, QSize(8192, 4320));

    EXPECT_EQ(FrameBudget::clipDecoderBytes(hd, 4), FrameBudget::clipDecoderBytes(QSize(1920, 1080), 8, 4));
    EXPECT_EQ(FrameBudget::clipDecoderBytes(fourKDeep, 4), FrameBudget::clipDecoderBytes(QSize(3840, 2160), 10, 4));
    EXPECT_EQ(FrameBudget::clipDecoderBytes(eightKDci, 2) - FrameBudget::clipDecoderBytes(eightKDci, 1), eightKDci);
    EXPECT_GT(FrameBudget::clipDecoderBytes(eightKDci, 1), 2 * FrameBudget::clipDecoderBytes(eightK, 1));

    const qint64 fiveKDeep = bytesOf(AV_PIX_FMT_YUV420P10LE, QSize(5120, 2700));
    struct Case {
        qint64 picture;
        bool here;
    };
    const Case cases[] = {{hd, true}, {fourKDeep, true}, {fiveKDeep, true}, {eightK, false}, {eightKDci, false}};
    for (const Case& c : cases)
        EXPECT_EQ(FrameBudget::isDecodedHere(c.picture), c.here) << c.picture;
}
