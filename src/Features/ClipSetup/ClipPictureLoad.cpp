/*
 * Turns a media path into a small picture and its true proportions, choosing the video or still
 * reader by the kind the path gives. The two start functions run these blocking reads as a pool
 * task and pass the result to the receiver's callback. Failures come back as a null image or empty
 * size, never as an error.
 */
#include "Features/ClipSetup/ClipPictureLoad.h"

#include "Models/Listing/MediaKind.h"
#include "Platform/AccessSession.h"
#include "Platform/Stills/ImageFile.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Tasks.h"

namespace ClipPictureLoad {

QImage read(const QString& path, int maxSide, std::stop_token stop)
{
    if (path.isEmpty())
        return {};
    if (MediaKinds::forPath(path) == MediaKind::video) {
        MediaFrameRequest request;
        request.maxSize = QSize(maxSide, maxSide);
        auto frame = Media::grabFrame(path, request, std::move(stop));
        return frame ? *frame : QImage();
    }
    auto image = ImageFile::load(path, maxSide);
    return image ? *image : QImage();
}

QSize shape(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (MediaKinds::forPath(path) == MediaKind::video) {
        const auto info = Media::probe(path);
        // Two things can be lacking here, the probe result and the display size within it; both
        // end as an empty size.
        return info ? info->displaySize().value_or(QSize()) : QSize();
    }
    const auto header = ImageFile::readHeader(path);
    return header ? header->orientedSize() : QSize();
}

namespace {

QList<FileRef> pictureFolders(const std::optional<FileRef>& folder)
{
    // No folder gives an empty list, so the session is still made, with nothing to open.
    return folder ? QList<FileRef>{*folder} : QList<FileRef>{};
}

}  // namespace

void start(const QString& path, const std::optional<FileRef>& folder, int maxSide, QObject* receiver,
           std::function<void(QImage)> done)
{
    Tasks::shared().run(
        [path, folders = pictureFolders(folder), maxSide](std::stop_token stop) {
            // Without access the read is tried all the same; a failure only leaves the placeholder.
            const auto access = AccessSession::make(folders);
            return read(path, maxSide, std::move(stop));
        },
        receiver, std::move(done));
}

void startShaped(const QString& path, const std::optional<FileRef>& folder, int maxSide, QObject* receiver,
                 std::function<void(ShapedPicture)> done)
{
    Tasks::shared().run(
        [path, folders = pictureFolders(folder), maxSide](std::stop_token stop) {
            // Must stay a named local: it lives until the lambda returns, which keeps the folder
            // open through both reads below.
            const auto access = AccessSession::make(folders);
            // Braces evaluate left to right, so the picture is read before the shape. Either can
            // fail alone, leaving a picture with an empty shape or the reverse.
            return ShapedPicture{read(path, maxSide, std::move(stop)), shape(path)};
        },
        receiver, std::move(done));
}

}  // namespace ClipPictureLoad
