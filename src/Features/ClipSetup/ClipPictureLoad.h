#pragma once

#include "Platform/FileRef.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// Reads a still, or a video's first frame, downsampled to `maxSide` pixels on its longer side,
// on a worker of the shared pool while the listing's folder is held open, and hands the picture
// (null when it cannot be read) to `done` on the main thread while `receiver` lives.
namespace ClipPictureLoad {

void start(const QString& path, const std::optional<FileRef>& folder, int maxSide, QObject* receiver,
           std::function<void(QImage)> done);

// A downsampled picture and the shape of the picture itself: its size as shown (a still's with
// its orientation applied, a video's display size), empty when it cannot be read. Downsampling
// rounds the sides, so proportions are taken from the shape.
struct ShapedPicture {
    QImage picture;
    QSize shape;
};

// The same read, with the picture's shape.
void startShaped(const QString& path, const std::optional<FileRef>& folder, int maxSide, QObject* receiver,
                 std::function<void(ShapedPicture)> done);

// The same read, blocking; for workers.
QImage read(const QString& path, int maxSide);
// The shape alone, from the file's header; empty when it cannot be read.
QSize shape(const QString& path);

}  // namespace ClipPictureLoad
