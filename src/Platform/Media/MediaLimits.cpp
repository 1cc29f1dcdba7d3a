/*
 * Hands FFmpeg's allocator one cap that holds for the whole process.
 */
#include "Platform/Media/MediaLimits.h"

#include "Platform/Media/MediaFFmpeg.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace MediaLimits {

void apply()
{
    av_max_alloc(MediaFFmpeg::kMaxAllocationBytes);
}

}  // namespace MediaLimits
