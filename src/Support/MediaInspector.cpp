/*
 * Samples a listing's media, measures each sampled item and turns the sizes into one orientation.
 * The measuring step keeps three outcomes apart: a size, no size, and an error with its reason.
 * The survey records the errors as unread items and passes them to the vote as missing sizes, so
 * they don't sway it. The other entry points convert their items or drop the reasons, then go
 * through the same survey.
 */
#include "Support/MediaInspector.h"

#include "Platform/Stills/ImageFile.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/SecurityScope.h"

namespace MediaInspector {

std::expected<std::optional<QSizeF>, QString> measuredSize(const Item& item, std::stop_token stop)
{
    if (item.kind == MediaKind::video) {
        const auto info = Media::probe(item.path, std::move(stop));
        if (!info) {
            // A cancelled probe or a file without a video track is an answer of none, not an
            // error, so the survey doesn't list it as unread.
            const MediaError& error = info.error();
            if (error.code == MediaError::Code::cancelled || error.code == MediaError::Code::noVideoTrack)
                return std::nullopt;
            return std::unexpected(error.detail.isEmpty() ? QStringLiteral("it is not a clip this program can open") : error.detail);
        }
        const auto shown = info->displaySize();
        if (!shown)
            return std::nullopt;
        return QSizeF(*shown);
    }
    const auto header = ImageFile::readHeader(item.path, stop);
    if (!header) {
        // A read that failed after a stop was requested is put down to the stop, so its error
        // isn't reported as a fault of the file.
        if (stop.stop_requested())
            return std::nullopt;
        return std::unexpected(header.error().reason());
    }
    return QSizeF(header->orientedSize());
}

std::optional<QSizeF> orientedSize(const Item& item)
{
    return measuredSize(item).value_or(std::nullopt);
}

Orientation verdict(const QList<std::optional<QSizeF>>& sizes)
{
    int portrait = 0;
    int landscape = 0;
    for (const auto& size : sizes) {
        if (!size || size->width() <= 0 || size->height() <= 0)
            continue;
        // 1080 × 1920 is portrait, as 1920 exceeds 1.1 × 1080 = 1188. 1000 × 1050 passes neither
        // test, so it counts for no side and stays out of the total.
        if (size->height() > kSquareTolerance * size->width())
            ++portrait;
        else if (size->width() > kSquareTolerance * size->height())
            ++landscape;
    }
    const int total = portrait + landscape;
    if (total == 0)
        return Orientation::unknown;
    // Three of five is 0.6 and wins; five of nine is about 0.56 and gives mixed. Both sides can't
    // reach 0.6 at once, so the order of the two tests doesn't matter.
    if (double(portrait) / total >= kVerdictShare)
        return Orientation::portrait;
    if (double(landscape) / total >= kVerdictShare)
        return Orientation::landscape;
    return Orientation::mixed;
}

Survey survey(const QList<Item>& photos, const std::optional<FileRef>& folderRef, int sample, std::stop_token stop)
{
    const QList<Item> chosen = evenSample(photos, sample);
    if (chosen.isEmpty())
        return {};
    // Set only when access was really started, so the stop after the loop is paired with a
    // successful start.
    std::optional<QString> accessed;
    if (folderRef) {
        const QString folder = folderRef->url();
        if (SecurityScope::startAccess(folder))
            accessed = folder;
    }
    Survey found;
    QList<std::optional<QSizeF>> sizes;
    for (const Item& item : chosen) {
        auto size = measuredSize(item, stop);
        if (!size)
            found.unread.append({item.path, size.error()});
        sizes.append(size.value_or(std::nullopt));
    }
    if (accessed)
        SecurityScope::stopAccess(*accessed);
    found.orientation = verdict(sizes);
    return found;
}

namespace {

QList<Item> inspectedItems(const QList<ProjectPhoto>& photos)
{
    QList<Item> items;
    items.reserve(photos.size());
    for (const ProjectPhoto& photo : photos)
        items.append(Item{photo.path, photo.kind});
    return items;
}

}  // namespace

Survey survey(const QList<ProjectPhoto>& photos, const std::optional<FileRef>& folderRef, int sample, std::stop_token stop)
{
    // The converted list selects the Item overload, so this doesn't call itself.
    return survey(inspectedItems(photos), folderRef, sample, std::move(stop));
}

Orientation dominantOrientation(const QList<Item>& photos, const std::optional<FileRef>& folderRef, int sample)
{
    return survey(photos, folderRef, sample).orientation;
}

Orientation dominantOrientation(const QList<ProjectPhoto>& photos, const std::optional<FileRef>& folderRef, int sample)
{
    return survey(inspectedItems(photos), folderRef, sample).orientation;
}

}  // namespace MediaInspector
