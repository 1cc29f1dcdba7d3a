#pragma once

// Internal to the media layer: a clip's pictures decoded in the reader program and handed out as
// a decoder hands them out (MediaVideoDecoder), scaled to fit a box. The reader decodes on a
// thread of its own ahead of what is taken, up to MediaReadProcess::kMostRunBytes of pictures.

#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Media/MediaVideoDecoder.h"

#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <stop_token>

class MediaReaderPictures {
public:
    // `bitDepth` tells how large each picture handed back is. `most` pictures a run, or a run to
    // the clip's end when 0, for pictures stored at `stored` fitted into `box`; the reader decodes
    // them on `threads`, and hands back only the part of each that `band` takes.
    MediaReaderPictures(QString path, QSize box, QSize stored, int bitDepth, int most = 0, int threads = 1,
                        QRectF band = kWholeStoredPicture);
    ~MediaReaderPictures();
    MediaReaderPictures(MediaReaderPictures&&) noexcept;
    MediaReaderPictures& operator=(MediaReaderPictures&&) noexcept;

    // The most such pictures hold in this program at once: those waiting, the one being read and
    // the one taken.
    static qint64 heldBytes(QSize stored, QSize box, int bitDepth);

    void watchStop(std::stop_token stop) { m_stop = std::move(stop); }
    // As MediaVideoDecoder::seek: the next picture lies at or before `seconds`. The reader is asked
    // only when the next picture is wanted.
    void seek(double seconds);
    std::expected<std::optional<MediaTimedFrame>, MediaError> next();

    const QString& path() const { return m_path; }
    // The damage the reader met up to the pictures handed out, and in the runs that ended, as
    // MediaVideoDecoder::damage.
    MediaDamage damage() const;

private:
    struct Run;  // the run being read, on a thread of its own
    void endRun();
    QString m_path;
    QSize m_box;
    QRectF m_band;
    int m_most = 1;
    int m_threads = 1;
    qint64 m_mostHeldBytes = 0;
    std::stop_token m_stop;
    std::unique_ptr<Run> m_run;
    double m_from = 0;  // where the next run starts…
    MediaReadProcess::PicturesFrom m_mode = MediaReadProcess::PicturesFrom::atOrBefore;  // …and how
    bool m_ended = false;
    MediaDamage m_damage;     // in the runs let go
    MediaDamage m_runDamage;  // in the run being read, up to the last picture handed out
};
