/*
 * Turns a listing's stills and clips into small JPEGs held in memory. prepare picks the sample,
 * opens access to the folder and sends each item down one of two paths, image loading or frame
 * grabbing, which both end in the same encoder. A failure on either path comes back as an empty
 * optional, and prepare then drops that item instead of failing the batch.
 */
#include "Services/LanguageModel/ClaudeImages.h"

#include "Platform/AccessSession.h"
#include "Platform/Stills/ImageFile.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Support/ImageLoader.h"
#include "Support/MediaInspector.h"

#include <cmath>

namespace {

std::optional<QByteArray> jpeg(const QImage& image, double quality)
{
    // The encoder takes a whole percentage: 0.6 becomes 60, and 1.4 is clamped to 100.
    auto bytes = ImageFile::encodeJpeg(image, int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    if (!bytes)
        return std::nullopt;
    return *bytes;
}

}  // namespace

namespace ClaudeImages {

std::optional<QByteArray> downsampledJPEG(const QString& path, int maxPixel, double quality)
{
    const auto image = ImageLoader::loadImage(path, maxPixel);
    if (!image)
        return std::nullopt;
    return jpeg(*image, quality);
}

std::optional<QByteArray> frameJPEG(const QString& path, double seconds, int maxPixel, double tolerance)
{
    MediaFrameRequest request;
    request.seconds = seconds;
    request.tolerance = tolerance;
    request.maxSize = QSize(maxPixel, maxPixel);
    const auto frame = Media::grabFrame(path, request);
    if (!frame)
        return std::nullopt;
    return jpeg(*frame, jpegQuality);
}

double videoStillSeconds(const ProjectPhoto& photo)
{
    // A 10 s window gives an offset of 3.5 s; a 0.5 s window would give 0.175 s and is raised to
    // 0.3 s.
    const double offset = photo.clip.trimLength ? std::max(0.35 * *photo.clip.trimLength, 0.3) : 0.7;
    return std::max(photo.clip.trimStart + offset, 0.0);
}

QList<ImageEntry> prepare(const QList<ProjectPhoto>& photos, const std::optional<FileRef>& folderRef, int max,
                          int maxPixel, double tolerance, std::stop_token stop)
{
    QList<ImageEntry> entries;
    if (photos.isEmpty())
        return entries;
    const QList<ProjectPhoto> sample = MediaInspector::evenSample(photos, max);
    const auto access = AccessSession::make(QList<std::optional<FileRef>>{folderRef});
    for (const ProjectPhoto& photo : sample) {
        // Checked once per item. A list cut short looks like a complete one, so a caller that
        // needs the whole must check the token itself.
        if (stop.stop_requested())
            break;
        const auto bytes = photo.kind == MediaKind::video
            ? frameJPEG(photo.path, videoStillSeconds(photo), maxPixel, tolerance)
            : downsampledJPEG(photo.path, maxPixel, jpegQuality);
        // The photo travels with its bytes because, once an item is skipped, positions here no
        // longer match those in the listing.
        if (bytes)
            entries.append(ImageEntry{photo, *bytes});
    }
    return entries;
}

}  // namespace ClaudeImages
