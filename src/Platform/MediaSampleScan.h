#pragma once

// Internal to the reader program: every sample of an opened input read once, before the input
// is admitted. A player's own decoders (Qt's) decode what the file holds with no limit of ours,
// so what the samples declare past the file's header (pictures that grow, samples that crowd)
// is found here, by the same watches the program's decoders hold their reading to.

#include "Platform/MediaFFmpeg.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace MediaSampleScan {

// The decoding a seek may cost: every picture from the key picture before it. The longest run of
// pictures between key pictures, in pictures of the stored size, is held to that of libx264's
// default key interval (250) at the largest picture a clip may have, and some room: cameras,
// phones and drones (a key picture every 0.5 to 4 s, 4K at 60 a second: 2.0 G), screen
// recordings (10 s of 1080p at 60: 1.2 G; of 4K: 5.0 G) and any encoder's defaults pass, and a
// clip of one key picture and minutes of pictures at any real size does not.
inline constexpr qint64 kMostPixelsBetweenKeyPictures = 300 * MediaFFmpeg::kMostPicturePixels;

// The longest run of pictures that starts at a key picture and ends before the next, or at the
// end; pictures before the first key picture count as a run of their own.
class KeyPictureRuns {
public:
    void add(bool key)
    {
        if (key)
            m_current = 0;
        m_longest = std::max(m_longest, ++m_current);
    }
    qint64 longest() const { return m_longest; }

private:
    qint64 m_current = 0;
    qint64 m_longest = 0;
};

// Why the input's samples may not be admitted, or none: reads every sample of the first video
// and the first sound stream (the others are discarded unread where the demuxer can), demuxed
// only. Read errors past the open end the reading, as they end a decoder's; a machine's failure
// (out of memory, a failed read) is answered as the open's are.
struct Outcome {
    std::optional<QString> refusal;
    int error = 0;  // an FFmpeg error that ended the reading, not the file's doing
};
Outcome scan(AVFormatContext* input);

}  // namespace MediaSampleScan
