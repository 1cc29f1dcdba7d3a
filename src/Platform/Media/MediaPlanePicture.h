#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

#include <memory>

struct AVFrame;

// An opaque picture held as the encoder's planes (4:2:0, BT.709 at studio range), converted from
// its image once, so that the frames that only show it moved, scaled and faded are made on its
// planes rather than each drawn in RGB and converted again. Any thread, several at once.
class MediaPlanePicture {
public:
    // None unless `image` is opaque (RGB32), of even width and height and at least 4 × 4, or
    // when memory ran out.
    static std::shared_ptr<const MediaPlanePicture> fromImage(const QImage& image);
    ~MediaPlanePicture();
    MediaPlanePicture(const MediaPlanePicture&) = delete;
    MediaPlanePicture& operator=(const MediaPlanePicture&) = delete;

    QSize size() const;
    // Media layer only: the planes.
    const AVFrame* planes() const;

private:
    MediaPlanePicture();
    struct Data;
    std::unique_ptr<Data> d;
};

// One layer of a frame made on planes: the `source` window of `picture` (in its pixels, within
// it) shown over the whole frame at `opacity`, as drawing the window into the frame shows it.
struct MediaPlaneShot {
    const MediaPlanePicture* picture = nullptr;
    QRectF source;
    double opacity = 1;
};
