#include "Services/Composition/Job/FilmRender.h"

#include "Services/Composition/Job/RenderJob.h"
#include "Platform/Files/FileName.h"
#include "Support/AppPaths.h"

#include <QStringList>

#include <algorithm>

namespace FilmRender {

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
    if (stem.isEmpty())
        stem = fileTag.isEmpty() ? variantSuffix : AppPaths::safeFileComponent(fileTag);

    QStringList modifiers;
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
    const qsizetype stemRoom = std::max(room - FileName::bytes(place), room / 2);
    if (FileName::bytes(stem) > stemRoom)
        stem = FileName::cutToBytes(stem, stemRoom).trimmed();
    return AppPaths::fittedName(stem + modifierText + between + place, extension);
}

std::expected<QDir, RenderPipelineError> readyOutput(const RenderJob& job, RenderFormat format)
{
    if (auto made = FileName::makeFolder(job.outputFolder); !made)
        return std::unexpected(RenderPipelineError::folderNotCreated(job.outputFolder, made.error().reason));
    const QDir folder(job.outputFolder);
    const qsizetype limit = FileName::maxBytesIn(job.outputFolder);
    for (const bool clean : {false, true}) {
        if (clean && !job.alsoCleanCopy)
            continue;
        const QString name = outputFileName(job, format, clean);
        if (FileName::bytes(name) > limit)
            return std::unexpected(RenderPipelineError::failed(
                FileError::fromErrno(QStringLiteral("write"), folder.filePath(name), ENAMETOOLONG).description()));
    }
    return folder;
}

}  // namespace FilmRender
