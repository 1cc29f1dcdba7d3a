/*
 * Takes a still from a clip in a fixed sequence: read the frame, turn and mirror its pixels, make
 * the folder, encode, write. grab stops at the first step that fails and reports it as a GrabError
 * kind, with the file error attached only for the folder step.
 */
#include "Services/Composition/MediaTools/FrameGrabber.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Stills/ImageFile.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTransform>
#include <QUuid>

#include <algorithm>

namespace FrameGrabber {

namespace {

constexpr double kTolerance = 0.05;
constexpr int kJpegQuality = 95;

}  // namespace

QString GrabError::description() const
{
    switch (kind) {
    case Kind::noFrame:
        return QStringLiteral("Couldn't read a frame at that point in the clip.");
    case Kind::writeFailed:
        return QStringLiteral("Couldn't save the grabbed frame.");
    case Kind::folderFailed:
        return file ? file->description() : QStringLiteral("Couldn't save the grabbed frame.");
    }
    return {};
}

// The mirror comes after the turn, so it flips left and right as seen in the turned picture;
// swapping the two would give a different result for odd quarter turns. A null picture comes back
// as it is, and if the turned picture is null the original is returned.
QImage bake(const QImage& image, int quarterTurns, bool mirrored)
{
    const int turns = quarterTurns & 3;
    if ((turns == 0 && !mirrored) || image.isNull())
        return image;
    QTransform transform;
    transform.rotate(90.0 * turns);
    QImage turned = image.transformed(transform, Qt::SmoothTransformation);
    if (mirrored)
        turned = turned.mirrored(true, false);
    return turned.isNull() ? image : turned;
}

// "tour.v2.mp4" at 12.5 s with id 1A2B3C4D gives "tour.v2 frame 12_50s 1A2B3C4D.jpg": only the
// last suffix is dropped. The three values go into one arg() call, so a "%2" inside a clip's name
// is not taken for a placeholder.
QString fileName(const QString& clipPath, double seconds, const QString& id)
{
    const QString time = QString::asprintf("%.2f", seconds).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1 frame %2s %3.jpg").arg(QFileInfo(clipPath).completeBaseName(), time, id);
}

std::expected<QString, GrabError> grab(const QString& clipPath, double seconds, int quarterTurns, bool mirrored,
                                       const QString& folder)
{
    MediaFrameRequest request;
    request.seconds = std::max(seconds, 0.0);
    request.tolerance = kTolerance;
    const auto picture = Media::grabFrame(clipPath, request);
    if (!picture || picture->isNull())
        return std::unexpected(GrabError{GrabError::Kind::noFrame, std::nullopt});
    const QImage still = bake(*picture, quarterTurns, mirrored);

    const QString target = folder.isEmpty() ? AppPaths::importedMedia() : folder;
    if (!QDir().mkpath(target))
        return std::unexpected(GrabError{GrabError::Kind::folderFailed,
                                         FileError::fromErrno(QStringLiteral("create folder"), target, errno)});
    // The first eight hex digits of the UUID, so that two grabs of the same moment get different
    // names.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(8);
    const QString path = QDir(target).filePath(fileName(clipPath, seconds, id));
    // JPEG has no alpha channel, so the picture is brought to an opaque format first.
    const auto jpeg = ImageFile::encodeJpeg(still.convertToFormat(QImage::Format_RGB32), kJpegQuality);
    if (!jpeg || !AtomicFile::write(path, *jpeg))
        return std::unexpected(GrabError{GrabError::Kind::writeFailed, std::nullopt});
    return path;
}

}  // namespace FrameGrabber
