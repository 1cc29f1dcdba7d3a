#pragma once

#include <QColor>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>

// What a written film holds, read back the way a player would: its streams' codecs and tags,
// its frames counted packet by packet, and single frames decoded for pixel probes.
namespace FilmProbe {

struct Facts {
    bool opened = false;
    bool h264High = false;
    bool yuv420p = false;
    bool bt709 = false;   // primaries, transfer and matrix
    bool indexFirst = false;  // "moov" before "mdat"
    QSize size;
    double frameRate = 0;
    qint64 frames = 0;    // video packets
    double duration = 0;  // of the container
    bool hasAudio = false;
    QString audioCodec;
    int audioRate = 0;
    int audioChannels = 0;
    QMap<QString, QString> tags;  // the container's, by FFmpeg's generic key ("title", "artist", …)
};

Facts read(const QString& path);

// The frame shown at `seconds`, at the film's own size; null when it cannot be read.
QImage frameAt(const QString& path, double seconds);

// The mean colour of `area` (the whole image when empty).
QColor meanColor(const QImage& image, QRect area = {});

// How far two pictures of one size are apart: the mean difference of their red, green and blue
// levels over every pixel.
double meanDifference(const QImage& a, const QImage& b);

}  // namespace FilmProbe
