/*
 * Reads hero pictures as small JPEG candidates or single frames, and puts finished covers on disk
 * with their tag. Stills and outside photos share one downsampling route, while clips go through a
 * frame grab and are encoded here. Reading reports failure as an empty optional or a null image;
 * only writing returns an error value. A photo known by a reference is read while an access
 * session for that reference is held.
 */
#include "Services/Covers/CoverFiles.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/FileRef.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/AccessSession.h"
#include "Services/LanguageModel/ClaudeImages.h"
#include "Services/Reframer/Reframer.h"
#include "Support/ImageLoader.h"
#include "Support/ListingTagWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace CoverFiles {

namespace {

std::optional<QByteArray> candidateJPEG(const QString& path)
{
    if (!readableHeroPath(path))
        return std::nullopt;
    return ClaudeImages::downsampledJPEG(path, candidatePixels, candidateQuality);
}

std::optional<QByteArray> frameCandidateJPEG(const QString& path, double seconds, std::stop_token stop)
{
    // The stop token reaches only the frame grab. A stopped grab gives a null image, which ends
    // here as no candidate.
    const QImage frame = videoFrame(path, seconds, candidatePixels, std::move(stop));
    if (frame.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The quality constant is a fraction, but QImage::save takes a percentage, so 0.6 becomes 60.
    if (!frame.save(&buffer, "JPEG", static_cast<int>(candidateQuality * 100)))
        return std::nullopt;
    return bytes;
}

}  // namespace

bool readableHeroPath(const QString& path)
{
    // A relative path is refused because its meaning would depend on the working directory. The
    // decoding helpers in this namespace ask this first.
    return !path.isEmpty() && QFileInfo(path).isAbsolute() && RegularFile::check(path).has_value();
}

std::optional<CoverCandidate> candidate(const ThumbnailHero& hero, std::stop_token stop)
{
    std::optional<QByteArray> jpeg;
    if (const auto* still = std::get_if<ThumbnailHero::Still>(&hero.source)) {
        jpeg = candidateJPEG(still->path);
    } else if (const auto* frame = std::get_if<ThumbnailHero::VideoFrame>(&hero.source)) {
        jpeg = frameCandidateJPEG(frame->path, frame->time, std::move(stop));
    } else if (const auto* external = std::get_if<ThumbnailHero::External>(&hero.source)) {
        // The session must outlive the read below, so it is kept in a named local until the branch
        // ends.
        const auto access = AccessSession::make(QList<FileRef>{external->ref});
        jpeg = candidateJPEG(external->ref.url());
    }
    if (!jpeg)
        return std::nullopt;
    return CoverCandidate{*jpeg, hero.cropCenterX, hero.source};
}

QImage agentPhoto(const QString& path)
{
    if (!readableHeroPath(path))
        return {};
    const std::optional<QImage> photo = ImageLoader::loadImage(path, agentPixels);
    return photo ? Reframer::agentHeadshot(*photo) : QImage();
}

std::optional<CoverCandidate> importCandidate(const QString& path)
{
    const FileRef ref = FileRef::make(path);
    std::optional<QByteArray> jpeg;
    {
        // The inner block drops the session as soon as the picture is read; the candidate keeps
        // only the reference.
        const auto access = AccessSession::make(QList<FileRef>{ref});
        jpeg = candidateJPEG(ref.url());
    }
    if (!jpeg)
        return std::nullopt;
    return CoverCandidate{*jpeg, std::nullopt, ThumbnailHero::External{ref}};
}

QImage videoFrame(const QString& path, double seconds, int maxPixel, std::stop_token stop)
{
    if (!readableHeroPath(path))
        return {};
    MediaFrameRequest request;
    request.seconds = std::max(0.0, seconds);
    request.tolerance = frameTolerance;
    request.maxSize = QSize(maxPixel, maxPixel);
    std::expected<QImage, MediaError> frame = Media::grabFrame(path, request, std::move(stop));
    return frame ? *frame : QImage();
}

std::optional<MediaTag> coverTag(const std::optional<CoverCandidate>& first, const Project& project)
{
    if (!first)
        return std::nullopt;
    QString path;
    if (const auto* still = std::get_if<ThumbnailHero::Still>(&first->kind))
        path = still->path;
    else if (const auto* frame = std::get_if<ThumbnailHero::VideoFrame>(&first->kind))
        path = frame->path;
    else
        return std::nullopt;
    // Clips are looked up by path in the same list as photos. The comparison is exact, and the
    // first item with that path decides.
    const auto item = std::ranges::find_if(project.photos, [&](const ProjectPhoto& photo) { return photo.path == path; });
    if (item == project.photos.end() || !item->tag || item->tag->source == MediaTag::Source::vision)
        return std::nullopt;
    return item->tag;
}

QString taggingPath(const QString& coverPath)
{
    const QFileInfo info(coverPath);
    // "/a/Thumbnail-16x9.png" gives "/a/.tagging-Thumbnail-16x9.png". The copy stays in the
    // cover's own folder and keeps its file extension.
    return info.dir().filePath(QStringLiteral(".tagging-") + info.fileName());
}

// The untagged cover is put in place first, so trouble with the tag cannot cost the picture and is
// not returned as an error.
std::expected<void, FileError> writeCover(const QByteArray& bytes, const QString& path,
                                          const std::optional<MediaTag>& tag)
{
    if (std::expected<void, FileError> written = AtomicFile::write(path, bytes); !written)
        return written;
    if (!tag || tag->source == MediaTag::Source::vision)
        return {};
    const QString temporary = taggingPath(path);
    if (ListingTagWriter::embed(*tag, path, temporary)) {
        // A failed replacement keeps the untagged cover; commit removes its temporary itself.
        if (!AtomicFile::commit(temporary, path))
            QFile::remove(temporary);
        return {};
    }
    // A failed embed may have left a partial copy, so it is removed before the tag goes to a
    // sidecar beside the cover.
    QFile::remove(temporary);
    ListingTagWriter::writeSidecar(*tag, path);
    return {};
}

}  // namespace CoverFiles
