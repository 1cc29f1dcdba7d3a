#include "Features/ClipSetup/ClipPictureLoad.h"

#include "Models/Listing/MediaKind.h"
#include "Platform/AccessSession.h"
#include "Platform/ImageFile.h"
#include "Platform/MediaFrameReader.h"
#include "Platform/MediaProbe.h"
#include "Platform/Tasks.h"

namespace ClipPictureLoad {

QImage read(const QString& path, int maxSide)
{
    if (path.isEmpty())
        return {};
    if (MediaKinds::forPath(path) == MediaKind::video) {
        MediaFrameRequest request;
        request.maxSize = QSize(maxSide, maxSide);
        auto frame = Media::grabFrame(path, request);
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
        return info ? info->displaySize().value_or(QSize()) : QSize();
    }
    const auto header = ImageFile::readHeader(path);
    return header ? header->orientedSize() : QSize();
}

namespace {

QList<FileRef> pictureFolders(const std::optional<FileRef>& folder)
{
    return folder ? QList<FileRef>{*folder} : QList<FileRef>{};
}

}  // namespace

void start(const QString& path, const std::optional<FileRef>& folder, int maxSide, QObject* receiver,
           std::function<void(QImage)> done)
{
    Tasks::shared().run(
        [path, folders = pictureFolders(folder), maxSide](std::stop_token) {
            // Without access the read is tried all the same; a failure only leaves the placeholder.
            const auto access = AccessSession::make(folders);
            return read(path, maxSide);
        },
        receiver, std::move(done));
}

void startShaped(const QString& path, const std::optional<FileRef>& folder, int maxSide, QObject* receiver,
                 std::function<void(ShapedPicture)> done)
{
    Tasks::shared().run(
        [path, folders = pictureFolders(folder), maxSide](std::stop_token) {
            const auto access = AccessSession::make(folders);
            return ShapedPicture{read(path, maxSide), shape(path)};
        },
        receiver, std::move(done));
}

}  // namespace ClipPictureLoad
