#pragma once

// Internal to the media layer: what the frame readers share.

#include "Platform/Media/MediaDamage.h"
#include "Platform/Media/MediaDeinterlacer.h"
#include "Platform/Media/MediaFFmpeg.h"

#include <QRectF>

#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <utility>
#include <vector>

// A decoded frame of a clip with its time from the start of the clip. Without a frame: the clip
// is damaged from its last picture to past `seconds`, where that picture is the one to hold.
// The part of a clip's stored picture a picture of it holds, as fractions of its sides: all of it,
// but where a reader program was asked for a band of it (MediaDecodingPlace::band).
inline constexpr QRectF kWholeStoredPicture(0, 0, 1, 1);

struct MediaTimedFrame {
    MediaFFmpeg::FramePtr frame;
    double seconds = 0;
    QRectF shows = kWholeStoredPicture;
};

// Decodes the first video track of a file frame after frame in presentation order, going on past
// damaged samples and pictures as players do: the pictures either side of the damage are given,
// so a reader asking for a time within it gets the last good one before it. A picture the decoder
// marks as damaged, or (in a codec that makes up what it lacks) one made after damage before the
// next key picture, is never given: the one before it is held over it. One decoder belongs to one
// thread at a time.
class MediaVideoDecoder {
public:
    // `threads` 0 lets the decoder use every core (see MediaFFmpeg::openDecoder). The file is
    // admitted first, and its decoder held to the largest picture its first open found.
    static std::expected<MediaVideoDecoder, MediaError> open(const QString& path, int threads,
                                                            std::stop_token stop = {});
    // The same over an input opened already: for the reader program, which opens its file itself.
    // `largest` and `largestBytes` are the largest picture its samples may declare (MediaFFmpeg::
    // openDecoder); none holds it to its declared size.
    static std::expected<MediaVideoDecoder, MediaError> open(MediaFFmpeg::InputPtr input, const QString& path,
                                                            int threads, QSize largest = {}, qint64 largestBytes = 0);
    // The stop token later reads and seeks answer to.
    void watchStop(std::stop_token stop);

    // Moves to `seconds`: the next frame lies at or before it (or is the clip's first frame), so
    // decoding on passes every frame from that time. The key frame the index names may show
    // after the time asked for when frames are reordered; the seek then goes back further until
    // it lands early enough, so no frame just before a key frame is skipped.
    std::expected<void, MediaError> seek(double seconds);
    // The key picture a seek to `seconds` lands on, decoded by itself and let out of the decoder at
    // once, where it is the picture at `seconds` and whole and progressive: a look at one picture
    // there then costs that picture alone, not the ones a decoder decodes behind it before it lets
    // it go. None where it is not, and nothing is counted as damage: a seek and next() then answer
    // as ever. Either way the decoder has been emptied, and is seeked before it is read again.
    std::expected<std::optional<MediaTimedFrame>, MediaError> keyPictureAlone(double seconds);
    // The next frame, or none at the end of the track. With `enough`, a damaged stretch reaching
    // past that time gives a MediaTimedFrame without a frame there rather than being read to its
    // end: the last picture is the one for every time up to it.
    std::expected<std::optional<MediaTimedFrame>, MediaError> next(std::optional<double> enough = std::nullopt);

    const QString& path() const { return m_path; }
    const AVFormatContext* input() const { return m_input.get(); }
    const AVStream* stream() const { return m_stream; }
    // The track's frame rate (MediaFFmpeg::frameRate).
    AVRational frameRate() const { return m_rate; }
    // The damage met so far.
    const MediaDamage& damage() const { return m_damage; }

private:
    std::expected<void, MediaError> seekTo(double seconds);
    // Counts a damaged sample at `seconds`; none: a sample the decoder refused, of a time it
    // does not say. What is decoded after it may be made from what it lost.
    void damaged(std::optional<double> seconds);
    // Counts the samples sent before `end` that made no picture, and lets them go; `passing` is
    // the size of the picture that passed them.
    void lostBefore(std::map<int64_t, qint64>::iterator end, std::optional<QSize> passing = std::nullopt);
    // Counts what the file lacks before a sample: a stretch its samples' times skip (a missing
    // fragment), or one its reader could not read (lost or corrupt data); and notes a jump in its
    // times, forward past what a file lacks, or back.
    void lackedBefore(const AVPacket* packet);
    // Counts the stretch the track's index gives past its last sample read (an index pointing
    // past the file's end).
    void lackedAtEnd();
    // Why a sample read is refused before it reaches the decoder (larger or denser than any clip's
    // samples, or of a larger picture than the track was opened at); none when it is not.
    std::optional<MediaError> sampleRefusal(const AVPacket* packet);
    std::expected<std::optional<MediaTimedFrame>, MediaError> decode(std::optional<double> enough);
    // The next picture as decoded, before an interlaced one is made whole (m_whole).
    std::expected<std::optional<MediaTimedFrame>, MediaError> decoded(std::optional<double> enough);
    // Whether a picture just decoded is one to hold the last good one over.
    bool heldOver(const AVFrame* frame, double seconds);
    // How far a stretch of damage is sure to reach when the decoding stops in it: no picture of a
    // time up to that is still to come.
    double heldThrough(int heldBack, double enough) const;
    // Counts a damaged picture at `seconds` (none as in damaged()), and no more.
    void counted(std::optional<double> seconds);
    // In a codec that makes up what it lacks, the pictures decoded from the sample at `place` on
    // are held until a key picture decoded after the damage, `damagedPlace` where it is known;
    // `ofKey`, the damage may be of a key picture.
    void suspectFrom(qint64 place, std::optional<qint64> damagedPlace, bool ofKey);
    // The same for the samples sent before `end` that made no picture, as lostBefore() finds
    // them; `key`, the place of the key picture that passes them.
    void suspectLost(std::map<int64_t, qint64>::iterator end, std::optional<qint64> key);
    // Notes where the recovery point an H.264 sample just sent names has its picture.
    void markRecovery(const AVPacket* packet);
    // Whether the sample sent at `place` is a key picture, as far as the file's key marks tell.
    bool keySampleAt(qint64 place) const;

    QString m_path;
    MediaFFmpeg::InputPtr m_input;
    MediaFFmpeg::CodecPtr m_decoder;
    MediaFFmpeg::PacketPtr m_packet;
    AVStream* m_stream = nullptr;
    int m_streamIndex = -1;
    double m_startSeconds = 0;
    AVRational m_rate{30, 1};
    bool m_draining = false;                  // the file has given its last packet
    std::optional<double> m_lastSeconds;      // for a frame without a time of its own
    std::optional<MediaTimedFrame> m_pending;  // decoded while seeking, not yet handed out
    std::optional<double> m_sentSeconds;      // the time of the last sample sent
    MediaDamage m_damage;
    // The samples sent and not yet shown, by their time, and their place in decoding order: a
    // sample whose time a later picture passes made no picture, and is damage the decoder did
    // not say (a zeroed sample of a codec that finds nothing in it, a picture held back until
    // the decoder recovers).
    qint64 m_sent = 0;                        // samples sent since the open
    std::map<int64_t, qint64> m_sentAt;
    bool m_shownSinceSeek = false;
    std::optional<int64_t> m_sentEnd;         // since the seek: where the last sample sent ends
    std::optional<int64_t> m_shownEnd;        // and where the latest shown of those sent ends
    std::optional<int64_t> m_sentDts;         // with m_sentEnd: the decoding time of the last sample sent
    std::optional<QSize> m_shownSize;         // the size of the last picture that passed samples sent
    int64_t m_sentPos = -1;                   // the furthest place in the file of a sample sent
    std::optional<int64_t> m_firstSentPts;    // since the seek: the key picture decoding began at
    qint64 m_firstSentPlace = 0;              // and its place
    // Since damage was met: pictures decoded after it are made from references the decoder made
    // up, until its next key picture is shown. Only for a codec that makes them up rather than
    // refusing: a sample's place tells a picture decoded before the damage and shown after it
    // from one decoded after it.
    bool m_madeUpReferences = false;
    std::optional<qint64> m_suspectAfter;     // the place of the first damaged sample since
    qint64 m_clearedAfter = 0;                // a key picture decoded after this place clears it
    // The time of the last picture given since the seek: the one held over damage, a second at
    // most; past that, the decoder's marked pictures are shown while they last (`m_holdSpent`).
    std::optional<double> m_lastGiven;
    bool m_holdSpent = false;
    std::set<qint64> m_keysSent;               // since the seek: the places of key samples sent
    bool m_keyLost = false;                    // the damage lost a key picture of HEVC, or a stretch of samples
    // Since the seek: the recovery points sent, by their place, and the pictures others predict
    // from each still waits for; and the places of their recovery pictures, with theirs.
    std::vector<std::pair<qint64, int>> m_recoveriesToCome;
    std::map<qint64, qint64> m_recoveryAt;
    bool m_damagedSinceShown = false;  // damage met since the last picture given
    // Samples sent since the decoder last gave a picture: far more than any decoder holds back
    // (its reordering and threads), and a bad patch of minutes at most frame rates; in bytes, a
    // few of the largest pictures any decoder holds back.
    MediaFFmpeg::BarrenRunWatch m_barren{3000, qint64(512) << 20};
    MediaFFmpeg::PictureSizeWatch m_sizes;     // pictures no larger than the track was opened at
    MediaFFmpeg::SampleWatch m_samples;        // samples no larger or denser than any clip's
    MediaDeinterlacer m_whole;                 // an interlaced clip's pictures leave it whole
};
