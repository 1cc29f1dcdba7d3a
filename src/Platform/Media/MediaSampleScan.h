#pragma once

// Internal to the reader program: every sample of an opened input read once, before the input
// is admitted. A player's own decoders (Qt's) decode what the file holds with no limit of ours,
// so what the samples declare past the file's header (pictures that grow, samples that crowd)
// is found here, by the same watches the program's decoders hold their reading to.

#include "Platform/Media/MediaFFmpeg.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <optional>

namespace MediaSampleScan {

// The decoding a seek may cost: every picture from the key picture before it, each costing its
// pixels and a share of its own (a small picture's decoding costs more than its pixels say). The
// longest run between key pictures is held to libx264's default interval (250) at 4K DCI: phones
// and drones (a key picture every 0.5 to 4 s; 4K at 60 a second, 4 s: 2.1 G), any encoder's
// defaults at any size up to 4K, and 10 s of 1080p at 60 a second (1.4 G) pass; a clip of one key
// picture and minutes of pictures, at any size, does not: 20 minutes of 320 x 240 behind one key
// picture cost a film that shows its end some ten seconds of the program's decoding.
inline constexpr qint64 kPictureDecodingOverhead = 256 * 1024;
inline constexpr qint64 kMostPixelsBetweenKeyPictures = 250 * (qint64(4096) * 2160 + kPictureDecodingOverhead);

// The longest run of pictures that starts at a key picture and ends before the next, or at the
// end; pictures before the first key picture count as a run of their own. The time the longest
// run spans is read from its samples' own times (none when they have none), not from the
// stream's nominal rate: a clip's pictures may be crowded into a tenth of a second, or spread
// over the minutes its sound plays.
class KeyPictureRuns {
public:
    void add(bool key, std::optional<double> seconds = std::nullopt)
    {
        if (key || m_current == 0) {
            m_current = 0;
            m_first = seconds;
            m_last = seconds;
        } else if (seconds) {
            m_first = m_first ? std::min(*m_first, *seconds) : *seconds;
            m_last = m_last ? std::max(*m_last, *seconds) : *seconds;
        }
        if (++m_current > m_longest) {
            m_longest = m_current;
            m_longestSeconds = m_first && m_last ? std::optional<double>(*m_last - *m_first) : std::nullopt;
        }
    }
    qint64 longest() const { return m_longest; }
    std::optional<double> longestSeconds() const { return m_longestSeconds; }

private:
    qint64 m_current = 0;
    qint64 m_longest = 0;
    std::optional<double> m_first;
    std::optional<double> m_last;
    std::optional<double> m_longestSeconds;
};

// Why the input's samples may not be admitted, or none: reads every sample of the first video
// and the first sound stream (the others are discarded unread where the demuxer can), demuxed
// only. Read errors past the open end the reading, as they end a decoder's; a machine's failure
// (out of memory, a failed read) is answered as the open's are.
// A clip that grows part way (joined from clips of two sizes) is admitted by its largest picture:
// `largest` and `largestBytes` say it, where its samples declare one larger than its header.
struct Outcome {
    std::optional<QString> refusal;
    int error = 0;  // an FFmpeg error that ended the reading, not the file's doing
    QSize largest;
    qint64 largestBytes = 0;
};
// `read` hears how many samples have been read, every kSamplesBetweenCounts of them and at the
// end: the reader's processor time grows with them.
inline constexpr qint64 kSamplesBetweenCounts = 1024;
Outcome scan(AVFormatContext* input, const std::function<void(qint64 samples)>& read = {});

}  // namespace MediaSampleScan
