#include "Features/ClipSetup/ClipPictureLoad.h"

#include "Models/Listing/MediaKind.h"
#include "Platform/AccessSession.h"
#include "Platform/ImageFile.h"
#include "Platform/MediaFrameReader.h"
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

void start(const QString& path, const std::optional<FileRef>& folder, int maxSide, QObject* receiver,
           std::function<void(QImage)> done)
{
    QList<FileRef> folders;
    if (folder)
        folders.append(*folder);
    Tasks::shared().run(
        [path, folders, maxSide](std::stop_token stop) {
            // Without access the read is tried all the same; a failure only leaves the placeholder.
            const auto access = AccessSession::make(folders);
            return read(path, maxSide, std::move(stop));
        },
        receiver, std::move(done));
}

}  // namespace ClipPictureLoad
