#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <optional>

// Where the subject of a picture is, so crops keep it in frame: faces first (the frontal-face
// Haar cascade of the opencv-data package), else the picture's salient regions (the spectral
// residual saliency of OpenCV's contrib modules). Stateless; any thread, several at once.
namespace Reframer {

// What the detectors found, in unit coordinates with the origin at the bottom-left corner and
// y up (a rectangle's y is its lower edge).
struct Detections {
    struct Object {
        QRectF rect;
        double confidence = 0;
        bool operator==(const Object&) const = default;
    };
    QList<QRectF> faces;
    QList<QRectF> attention;    // the salient regions that draw the eye
    QList<Object> objectness;   // regions that look like objects, each with how sure

    bool operator==(const Detections&) const = default;
};

// Runs the detectors; `objects` also fills the objectness list. A detector that fails or is
// missing contributes nothing.
Detections detect(const QImage& image, bool objects = false);

// The centre of all faces together, else of all attention regions together; none when neither
// exists. Unit coordinates, y up.
std::optional<QPointF> interestCenter(const Detections& found);
std::optional<QPointF> interestCenter(const QImage& image);

// The box around all faces, else around all attention regions, in top-left unit form (x from
// the left, y from the top); none unless it is wider and taller than 0.01.
std::optional<QRectF> salientRegion(const Detections& found);
std::optional<QRectF> salientRegion(const QImage& image);

// At most `max` regions in top-left unit form, best first: faces by area, then objects by
// confidence, then the box around all attention regions. One that overlaps an earlier one by
// more than 45 % of the smaller of the two is left out; none not wider and taller than 0.01
// counts. No detection runs for a `max` of 0 or less.
QList<QRectF> salientRegions(const Detections& found, int max);
QList<QRectF> salientRegions(const QImage& image, int max);

// The largest window of `aspect` (width / height) inside a picture of `size`, centred on
// `centre` (unit, y up) as far as the picture allows and moved down by `downShift` of its own
// height, in whole pixels (halves away from zero) and kept inside the picture after rounding.
QRect subjectRect(QSize size, double aspect, QPointF centre, double downShift);

// The picture cut to `aspect` around `centerX` (unit, from the left; no detection runs) or else
// its point of interest (the middle when there is none); the picture itself when the window is
// all of it or cannot be cut.
QImage subjectCrop(const QImage& image, double aspect, std::optional<double> centerX, double downShift);

// A square around the face, with room below it for the shoulders; the picture itself when the
// square is all of it.
QImage agentHeadshot(const QImage& image);

}  // namespace Reframer
