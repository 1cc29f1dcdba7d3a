#pragma once

// Internal to the media layer: decoded pictures into premultiplied ARGB32 images, and the layout
// every image that swscale writes into must have.

#include "Platform/Media/MediaFFmpeg.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <expected>

// Converts decoded pictures into images, keeping the scaler of the last conversion: a walk
// through a clip asks for one size after another from frames of one format, and building a
// scaler costs more than using it. One thread at a time.
//
// swscale's vector code stores whole blocks of pixels, so it writes past the end of a row whose
// width is not a multiple of its block: into the next row, and after the last row past the end
// of a picture laid out edge to edge. The images it writes into therefore start each row on a
// 64-byte boundary and keep room after the last row, as FFmpeg's own frame buffers do.
class MediaPictureScaler {
public:
    struct Layout {
        qsizetype stride = 0;  // bytes from the start of one row to the next
        qsizetype bytes = 0;   // the whole buffer, the room after the last row included
    };
    static Layout layout(QSize size);
    // A premultiplied ARGB32 image of `size` laid out so, its buffer starting on a 64-byte
    // boundary; null when the size is empty or memory ran out.
    static QImage image(QSize size);

    // `frame` as an image of `size`, its colours read as the frame is tagged (untagged HD as
    // BT.709, smaller as BT.601); otherwise why not.
    std::expected<QImage, QString> scaled(const AVFrame* frame, QSize size);
    // Converts `frame` into `into`, whose rows and the room after them must be laid out as
    // layout() gives for its size (image() makes such images); false when the frame's format
    // cannot be converted.
    bool scaleInto(const AVFrame* frame, QImage& into);

private:
    struct Key {
        int width = 0;
        int height = 0;
        int format = AV_PIX_FMT_NONE;
        QSize to;
        int colorspace = 0;
        bool fullRange = false;

        bool operator==(const Key&) const = default;
    };
    SwsContext* context(const AVFrame* frame, QSize to);

    MediaFFmpeg::SwsPtr m_context;
    Key m_key;
};
