/*
 * Describes how a picture's samples are stored and how much memory they take. The traits are read
 * once from FFmpeg's pixel format descriptor, and the size and the text are worked out from them.
 */
#include "Platform/Media/MediaPictureForm.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

MediaPictureForm MediaPictureForm::of(QSize stored, int format)
{
    MediaPictureForm form;
    form.stored = stored;
    const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(AVPixelFormat(format));
    // A hardware format describes a handle, not samples, so only the size is filled in and the
    // rest keeps its defaults.
    if (!described || (described->flags & AV_PIX_FMT_FLAG_HWACCEL))
        return form;
    form.pixelFormat = format;
    form.bitDepth = described->comp[0].depth;
    form.alpha = (described->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
    // Grey has one component, or two with alpha; colour needs at least three.
    const bool colour = described->nb_components >= 3;
    if (!colour)
        form.chroma = 400;
    else if (described->log2_chroma_w == 0 && described->log2_chroma_h == 0)
        form.chroma = 444;
    else if (described->log2_chroma_h == 0)
        form.chroma = 422;
    else
        form.chroma = 420;
    return form;
}

qint64 MediaPictureForm::bytes() const
{
    if (stored.width() <= 0 || stored.height() <= 0)
        return 0;
    if (pixelFormat >= 0) {
        const int exact = av_image_get_buffer_size(AVPixelFormat(pixelFormat), stored.width(), stored.height(), 1);
        if (exact > 0)
            return exact;
    }
    // Worked out by planes when FFmpeg gives no size: 1920 × 1080 in 4:2:0 at 10 bits is (2073600
    // + 1036800) × 2 = 6220800 bytes.
    const qint64 luma = qint64(stored.width()) * stored.height();
    const qint64 chromaPlanes = chroma == 444 ? 2 * luma : chroma == 422 ? luma : chroma == 420 ? luma / 2 : 0;
    return (luma + chromaPlanes + (alpha ? luma : 0)) * (bitDepth > 8 ? 2 : 1);
}

QString MediaPictureForm::text() const
{
    const QString sampling = chroma == 400 ? QStringLiteral("grey")
        : QStringLiteral("%1:%2:%3").arg(chroma / 100).arg(chroma / 10 % 10).arg(chroma % 10);
    return QStringLiteral("%1 × %2 in %3%4 at %5 bits")
        .arg(stored.width())
        .arg(stored.height())
        .arg(sampling, alpha ? QStringLiteral(" with alpha") : QString())
        .arg(bitDepth);
}
