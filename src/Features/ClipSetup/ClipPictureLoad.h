#pragma once

#include "Platform/FileRef.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

// Reads a still, or a video's first frame, downsampled to `maxSide` pixels on its longer side,
// on a worker of the shared pool while the listing's folder is held open, and hands the picture
// (null when it cannot be read) to `done` on the main thread while `receiver` lives.
namespace ClipPictureLoad {

void start(const QString& path, const std::optional<FileRef>& folder, int maxSide, QObject* receiver,
           std::function<void(QImage)> done);

// The same read, blocking; for workers. A stop ends the read of a clip with a null image.
QImage read(const QString& path, int maxSide, std::stop_token stop = {});

}  // namespace ClipPictureLoad
