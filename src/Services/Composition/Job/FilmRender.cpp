#include "Services/Composition/Job/FilmRender.h"

#include "Services/Composition/Job/RenderJob.h"
#include "Support/AppPaths.h"

#include <QStringList>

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
    return stem + modifierText + QStringLiteral(" – ") + place + QStringLiteral(".mp4");
}

}  // namespace FilmRender
