#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaHardwareDecoding.h"
#include "support/StandardErrorCapture.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/hwcontext.h>
}

#include <gtest/gtest.h>

// The machine's answer is learnt once and without a word from FFmpeg; where it is no, a player's
// own later tries at a device are as quiet, and every other FFmpeg line still reaches the log.
TEST(MediaHardwareDecodingTest, theTryIsMadeOnceAndQuietlyAndLaterTriesStayQuiet)
{
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.capturing());
    const bool found = MediaHardwareDecoding::available();
    EXPECT_EQ(MediaHardwareDecoding::available(), found);
    if (!found) {
        const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_H264);
        for (int i = 0; const AVCodecHWConfig* config = avcodec_get_hw_config(decoder, i); ++i) {
            AVBufferRef* device = nullptr;
            EXPECT_LT(av_hwdevice_ctx_create(&device, config->device_type, nullptr, nullptr, 0), 0);
            av_buffer_unref(&device);
        }
    }
    av_log(nullptr, AV_LOG_ERROR, "a line of its own\n");
    const QString printed = capture.text();
    EXPECT_FALSE(printed.contains(QStringLiteral("AVHWDeviceContext"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("a line of its own"))) << printed.toStdString();
}
