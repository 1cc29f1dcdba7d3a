#pragma once

// Internal to the media layer and the reader program: a clip's pictures decoded in the reader
// program and handed back scaled, so that a clip whose decoder holds more than a film or a frame
// grab may spend in this program (8K, 4:2:2 at 10 bits) costs it only the small pictures.

#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaVideoDecoder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

struct AVBufferPool;

namespace MediaPictureWire {

// A run of a clip's pictures in presentation order, with their times from the start of the clip.
struct Picture {
    // Planar 4:2:0, at 8 bits or, for deeper clips of HDR light or BT.2020 colours, 10.
    MediaFFmpeg::FramePtr frame;
    double seconds = 0;
    QRectF shows = kWholeStoredPicture;
};
struct Run {
    std::vector<Picture> pictures;
    bool ended = false;  // the clip has no pictures after these
    // Where the run stopped before a key picture, its time: the next run starts there and decodes
    // nothing twice. Negative when it stopped elsewhere.
    double resume = -1;
    // The damage the reader's decoder concealed in the run up to these pictures, said with each
    // record, so that a clip decoded there is named as damaged as one decoded in this program is,
    // though the run is let go before its end (a shot ends before its clip does).
    MediaDamage damage;
};

// The size a picture stored at `stored` is handed back at to fit `box`: its aspect kept, never
// larger than stored, both sides even.
QSize fittedSize(QSize stored, QSize box);
// The bytes one such picture of `size` takes on the wire, for a clip at `bitDepth`.
qint64 pictureBytes(QSize size, int bitDepth);

// `pixels` of a picture of `whole` as fractions of its sides, as a band or a part it holds is said…
QRectF partOf(const QRectF& pixels, QSize whole);
// …and whether `part` is one: within the picture's sides, and not empty.
bool isPart(const QRectF& part);

// The pixels of a picture stored at `stored` that `band` (fractions of its sides) takes, widened to
// whole blocks of chroma samples; empty where that is all of it or the band is none.
QRect bandPixels(QSize stored, const QRectF& band);

// `frame` scaled to fit `box` as the wire carries it, its colour tags kept; none when it cannot be.
// The reader's scaler is kept between calls, and scales each picture in slices on `threads`: on
// one, scaling 4K pictures at 10 bits to the size a film shows them held a reader to 13 a second
// while its decoder's threads waited.
class Scaler {
public:
    explicit Scaler(int threads = 1) : m_threads(threads) {}
    ~Scaler();
    Scaler(const Scaler&) = delete;
    Scaler& operator=(const Scaler&) = delete;
    // Only `crop`'s pixels where it is not empty, at the scale the whole picture would take.
    MediaFFmpeg::FramePtr scaled(const AVFrame* frame, QSize box, QRect crop = {});

private:
    int m_threads = 1;
    SwsContext* m_context = nullptr;
    int m_from[3] = {};  // the width, height and format it was made for…
    int m_to[3] = {};    // …and to
};

QByteArray write(const std::vector<Picture>& pictures, bool ended, double resume, const MediaDamage& damage = {});
// None unless `bytes` is a whole run of pictures no larger than `box` (fitted as above) and no more
// than `most` of them, with damage no decoder reports (more pictures than a clip may hold, times
// out of order or past any clip's).
// Its pictures' planes come from `pool` when one is given.
class PicturePool;
std::optional<Run> read(QByteArrayView bytes, QSize box, int most, PicturePool* pool = nullptr);

// The reader says a run of pictures as it decodes them, each picture a run of one behind its
// length and a run of none at the end that says where it stopped, so that the program takes each
// picture as soon as it is decoded and the reader decodes the next meanwhile. A refusal, at any
// point, is the last record: its words behind their length, negated.
QByteArray writeRecord(const std::vector<Picture>& pictures, bool ended, double resume, const MediaDamage& damage = {});
// The same, said to `out` straight from the pictures' planes.
bool sendRecord(std::FILE* out, const std::vector<Picture>& pictures, bool ended, double resume,
                const MediaDamage& damage = {});
QByteArray writeRefusalRecord(const QByteArray& refusal);
// The planes of pictures of one size, kept for the next once a picture is let go: a run of large
// pictures mapped afresh for each spent its time on their pages' faults.
class PicturePool {
public:
    PicturePool() = default;
    ~PicturePool();
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;
    // Gives `frame`, whose format, width and height are set, its planes.
    bool give(AVFrame* frame);

private:
    AVBufferPool* m_pool = nullptr;
    int m_bytes = 0;
};

class RecordReader {
public:
    explicit RecordReader(QSize box);
    // Takes what the reader said next and hands on each run it completes; false as soon as what it
    // says is no such record (longer than one picture of `box`, not a run that reads, or anything
    // after a refusal).
    bool take(QByteArrayView said, const std::function<bool(Run&&)>& onRun);
    // The refusal the reader said, once it has said it whole.
    const std::optional<QByteArray>& refusal() const { return m_refusal; }

private:
    QSize m_box;
    qint64 m_mostRecordBytes = 0;
    QByteArray m_pending;
    std::optional<QByteArray> m_refusal;
    PicturePool m_pictures;
};

}  // namespace MediaPictureWire
