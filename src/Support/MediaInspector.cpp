#include "Support/MediaInspector.h"

#include "Platform/Stills/ImageFile.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/SecurityScope.h"

namespace MediaInspector {

std::optional<QSizeF> orientedSize(const Item& item)
{
    if (item.kind == MediaKind::video) {
        const auto info = Media::probe(item.path);
        if (!info)
            return std::nullopt;
        const auto shown = info->displaySize();
        if (!shown)
            return std::nullopt;
        return QSizeF(*shown);
    }
    const auto header = ImageFile::readHeader(item.path);
    if (!header)
        return std::nullopt;
    return QSizeF(header->orientedSize());
}

Orientation verdict(const QList<std::optional<QSizeF>>& sizes)
{
    int portrait = 0;
    int landscape = 0;
    for (const auto& size : sizes) {
        if (!size || size->width() <= 0 || size->height() <= 0)
            continue;
        if (size->height() > kSquareTolerance * size->width())
            ++portrait;
        else if (size->width() > kSquareTolerance * size->height())
            ++landscape;
    }
    const int total = portrait + landscape;
    if (total == 0)
        return Orientation::unknown;
    if (double(portrait) / total >= kVerdictShare)
        return Orientation::portrait;
    if (double(landscape) / total >= kVerdictShare)
        return Orientation::landscape;
    return Orientation::mixed;
}

Orientation dominantOrientation(const QList<Item>& photos, const std::optional<FileRef>& folderRef, int sample)
{
    const QList<Item> chosen = evenSample(photos, sample);
    if (chosen.isEmpty())
        return Orientation::unknown;
    std::optional<QString> accessed;
    if (folderRef) {
        const QString folder = folderRef->url();
        if (SecurityScope::startAccess(folder))
            accessed = folder;
    }
    QList<std::optional<QSizeF>> sizes;
    for (const Item& item : chosen)
        sizes.append(orientedSize(item));
    if (accessed)
        SecurityScope::stopAccess(*accessed);
    return verdict(sizes);
}

Orientation dominantOrientation(const QList<ProjectPhoto>& photos, const std::optional<FileRef>& folderRef, int sample)
{
    QList<Item> items;
    items.reserve(photos.size());
    for (const ProjectPhoto& photo : photos)
        items.append(Item{photo.path, photo.kind});
    return dominantOrientation(items, folderRef, sample);
}

}  // namespace MediaInspector
