/*
 * Walks the H.264 decoder's hardware configurations until one of them yields a device, and keeps
 * the answer in a function-local static for later callers.
 */
#include "Platform/Media/MediaHardwareDecoding.h"

#include "Platform/Media/MediaFFmpeg.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/hwcontext.h>
}

namespace MediaHardwareDecoding {

namespace {

bool aDeviceOpens()
{
    MediaFFmpeg::configureOnce();
    const MediaFFmpeg::QuietLog quiet;
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_H264);
    for (int i = 0; decoder; ++i) {
        const AVCodecHWConfig* config = avcodec_get_hw_config(decoder, i);
        if (!config)
            break;
        // Only a configuration that works through a device context can be tried by creating a
        // device.
        if (!(config->methods & AV_CODEC_HW_CONFIG_METHOD_HW_DEVICE_CTX))
            continue;
        AVBufferRef* device = nullptr;
        if (av_hwdevice_ctx_create(&device, config->device_type, nullptr, nullptr, 0) == 0) {
            // The device was a probe only, so its reference is dropped at once.
            av_buffer_unref(&device);
            return true;
        }
    }
    return false;
}

}  // namespace

bool available()
{
    static const bool found = [] {
        const bool any = aDeviceOpens();
        if (!any)
            MediaFFmpeg::quietHardwareDeviceLines();
        return any;
    }();
    return found;
}

}  // namespace MediaHardwareDecoding
