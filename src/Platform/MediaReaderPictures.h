#pragma once

// Internal to the media layer: a clip's pictures decoded in the reader program, a run at a time,
// and handed out as a decoder hands them out (MediaVideoDecoder), scaled to fit a box.

#include "Platform/MediaReadProcess.h"
#include "Platform/MediaVideoDecoder.h"

#include <QSize>
#include <QString>

#include <deque>
#include <optional>
#include <stop_token>

class MediaReaderPictures {
public:
    // `bitDepth` tells how large each picture handed back is, and so how many a run may hold.
    // `most` pictures a run, or as many as the run's bytes allow when 0, for pictures stored at
    // `stored` fitted into `box`.
    MediaReaderPictures(QString path, QSize box, QSize stored, int bitDepth, int most = 0);

    void watchStop(std::stop_token stop) { m_stop = std::move(stop); }
    // As MediaVideoDecoder::seek: the next picture lies at or before `seconds`. The reader is asked
    // only when the next picture is wanted.
    void seek(double seconds);
    std::expected<std::optional<MediaTimedFrame>, MediaError> next();

    const QString& path() const { return m_path; }

private:
    QString m_path;
    QSize m_box;
    int m_most = 1;
    std::stop_token m_stop;
    std::deque<MediaTimedFrame> m_waiting;
    double m_from = 0;  // where the next run starts…
    MediaReadProcess::PicturesFrom m_mode = MediaReadProcess::PicturesFrom::atOrBefore;  // …and how
    bool m_ended = false;
};
