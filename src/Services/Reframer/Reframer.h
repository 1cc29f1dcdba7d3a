#pragma once

#include <QImage>
#include <QPointF>

#include <optional>

// Where the subject of a picture is, so crops keep it in frame.
namespace Reframer {

// The centre of all faces found together, else of the picture's salient regions together; none
// when neither finds anything. Unit coordinates, origin at the bottom-left corner, y up.
std::optional<QPointF> interestCenter(const QImage& image);

}  // namespace Reframer
