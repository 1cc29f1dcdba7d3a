/*
 * Names the films a job writes and settles whether its folder can take them before any drawing
 * starts. readyOutput runs checkOutput and makes the folder only when that passes; checkOutput
 * builds its names with the same outputFileName the film is written under, so a checked name is
 * the name used. Failures come back as errors built from the system's reason.
 */
#include "Services/Composition/Job/FilmRender.h"

#include "Services/Composition/Job/RenderJob.h"
#include "Platform/Files/FileName.h"
#include "Support/AppPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace FilmRender {

// The format plays no part in the name; what tells two lanes' films apart is the job's own
// deliverable name or tag.
QString outputFileName(const RenderJob& job, RenderFormat, bool clean)
{
    return outputFileName(job.deliverableName, job.address, job.fileTag,
                          job.variant == RenderVariant::unbranded ? QStringLiteral("unbranded") : QStringLiteral("branded"),
                          job.renderScale, clean);
}

QString outputFileName(const QString& deliverableName, const QString& address, const QString& fileTag,
                       const QString& variantSuffix, double renderScale, bool clean)
{
    const QString place = AppPaths::safeFileComponent(address.isEmpty() ? QStringLiteral("Listing") : address);
    QString stem = AppPaths::safeFileComponent(deliverableName);
    // Without a deliverable name the tag names the film, and without a tag the variant does, as in
    // "branded – Listing.mp4".
    if (stem.isEmpty())
        stem = fileTag.isEmpty() ? variantSuffix : AppPaths::safeFileComponent(fileTag);

    QStringList modifiers;
    // The small margin keeps a scale that is 1 but for rounding from being marked.
    if (renderScale > 1.001)
        modifiers << QStringLiteral("4K");
    if (clean)
        modifiers << QStringLiteral("No Disclosure");
    const QString modifierText =
        modifiers.isEmpty() ? QString() : QStringLiteral(" (") + modifiers.join(QStringLiteral(", ")) + u')';
    const QString between = QStringLiteral(" – ");
    const QString extension = QStringLiteral(".mp4");
    // A long address gives way first; a long stem only down to half of what the two may hold.
    // The marks and the extension stay whole: without them a clean copy would take its film's
    // name.
    const qsizetype room = FileName::kMaxBytes - FileName::bytes(modifierText + between + extension);
    // With room for 240 bytes and a place of 200, the stem may hold max(40, 120) = 120; with a
    // place of 50 it may hold 190.
    const qsizetype stemRoom = std::max(room - FileName::bytes(place), room / 2);
    if (FileName::bytes(stem) > stemRoom)
        stem = FileName::cutToBytes(stem, stemRoom).trimmed();
    return AppPaths::fittedName(stem + modifierText + between + place, extension);
}

std::expected<void, RenderPipelineError> checkOutput(const RenderJob& job, RenderFormat format)
{
    const auto refused = [&job](int code) {
        return std::unexpected(RenderPipelineError::folderNotCreated(job.outputFolder, qt_error_string(code)));
    };
    if (job.outputFolder.isEmpty())
        return refused(ENOENT);
    // The folders still to be made, below the nearest one that stands.
    QString standing = QDir::cleanPath(QFileInfo(job.outputFolder).absoluteFilePath());
    // For /a/b/c where only /a stands, this ends as b, c and standing as /a.
    QStringList missing;
    while (!QFileInfo::exists(standing)) {
        const QFileInfo at(standing);
        // The root is its own parent, so the climb must stop there or never end.
        if (at.path() == standing)
            break;
        missing.prepend(at.fileName());
        standing = at.path();
    }
    if (!QFileInfo(standing).isDir())
        return refused(ENOTDIR);
    // Folders still to be made will lie below the standing one, so its limit serves for them and
    // for the films.
    const qsizetype limit = FileName::maxBytesIn(standing);
    for (const QString& name : missing)
        if (FileName::bytes(name) > limit)
            return refused(ENAMETOOLONG);
    // Making an entry in a folder takes both write and search permission on it.
    if (::access(QFile::encodeName(standing).constData(), W_OK | X_OK) != 0) {
        // Kept at once, since later calls may overwrite errno.
        const int code = errno;
        if (!missing.isEmpty())
            return refused(code);
        // The folder itself stands here, so the error names the film that could not be written.
        return std::unexpected(RenderPipelineError::failed(
            FileError::fromErrno(QStringLiteral("write"), QDir(job.outputFolder).filePath(outputFileName(job, format, false)), code)
                .description()));
    }
    for (const bool clean : {false, true}) {
        if (clean && !job.alsoCleanCopy)
            continue;
        const QString name = outputFileName(job, format, clean);
        if (FileName::bytes(name) > limit)
            return std::unexpected(RenderPipelineError::failed(
                FileError::fromErrno(QStringLiteral("write"), QDir(job.outputFolder).filePath(name), ENAMETOOLONG)
                    .description()));
    }
    return {};
}

std::expected<QDir, RenderPipelineError> readyOutput(const RenderJob& job, RenderFormat format)
{
    if (auto checked = checkOutput(job, format); !checked)
        return std::unexpected(checked.error());
    if (auto made = FileName::makeFolder(job.outputFolder); !made)
        return std::unexpected(RenderPipelineError::folderNotCreated(job.outputFolder, made.error().reason));
    return QDir(job.outputFolder);
}

}  // namespace FilmRender
