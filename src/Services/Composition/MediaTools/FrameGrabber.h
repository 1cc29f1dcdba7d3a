#pragma once

#include "Platform/Files/FileError.h"

#include <QImage>
#include <QString>

#include <expected>
#include <optional>

// Saves one moment of a clip as a full-size JPEG still, turned and mirrored as the clip is shown,
// so the user can add it to a listing as a photo.
namespace FrameGrabber {

struct GrabError {
    enum class Kind { noFrame, writeFailed, folderFailed };
    Kind kind = Kind::noFrame;
    std::optional<FileError> file;  // folderFailed: why the imported-media folder could not be made

    QString description() const;
    bool operator==(const GrabError&) const = default;
};

// The frame shown near `seconds` (held at 0 or later, within 0.05 s either way), turned clockwise
// by `quarterTurns` and then mirrored when asked, written as "<clip name> frame <time>s <id>.jpg"
// in `folder` (the imported-media folder when empty), where <time> is `seconds` as given with
// two decimals and "_" for the point, and <id> eight characters of a fresh UUID. Answers the
// file's path.
std::expected<QString, GrabError> grab(const QString& clipPath, double seconds, int quarterTurns, bool mirrored,
                                       const QString& folder = {});

// The picture turned clockwise by `quarterTurns` (taken modulo 4, so −1 acts as 3) and then
// mirrored left to right when asked.
QImage bake(const QImage& image, int quarterTurns, bool mirrored);

// "<clip name> frame <time>s <id>.jpg" without its folder.
QString fileName(const QString& clipPath, double seconds, const QString& id);

}  // namespace FrameGrabber
