#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

// What one decoded picture of a stream holds: its size, how its colour is sampled, the bits of
// each sample and whether it carries alpha. A decoder keeps several such pictures at once, so
// what a clip costs to decode is told by this, not by its size alone: an 8K picture at 4:4:4 and
// 12 bits is four times one at 4:2:0 and 8 bits.
struct MediaPictureForm {
    QSize stored;
    int bitDepth = 8;
    // Chroma samples beside each four of luma across two rows: 4:2:0 is 420, 4:2:2 is 422, 4:4:4
    // is 444, pictures of luma alone 400. RGB counts as 444.
    int chroma = 420;
    bool alpha = false;
    // The decoder's own pixel format where it is known (AVPixelFormat), else -1: bytes() then
    // counts planes of the fields above.
    int pixelFormat = -1;

    // The form of pictures of FFmpeg's pixel format `format`, at `stored`: 4:2:0 at 8 bits when
    // the format is not known.
    static MediaPictureForm of(QSize stored, int format);

    // The bytes of one decoded picture: every plane at its samples' size, one or two bytes each.
    qint64 bytes() const;
    // "8192 × 4320 in 4:4:4 at 12 bits", with "with alpha" where it has it.
    QString text() const;

    bool operator==(const MediaPictureForm&) const = default;
};
