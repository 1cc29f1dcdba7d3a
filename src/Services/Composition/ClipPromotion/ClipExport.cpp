/*
 * Walks the units of a cut in order, finds each clip through the caller's lookup and copies it
 * into the folder. A unit that fails at some step is counted and passed over, so it does not stop
 * the ones after it.
 */
#include "Services/Composition/ClipPromotion/ClipExport.h"

#include "Platform/Files/AtomicFile.h"
#include "Services/Composition/ClipPromotion/DisclosureNote.h"
#include "Services/Composition/ClipPromotion/ExportTarget.h"
#include "Support/AppPaths.h"

namespace ClipPromoter {

QString lookupKey(const ClipUnit& unit)
{
    if (const auto* reframe = std::get_if<ClipUnit::Reframe>(&unit.kind))
        return reframe->sourceKey;
    return unit.cacheKey;
}

bool isStudio(const ClipUnit& unit)
{
    return std::holds_alternative<ClipUnit::Studio>(unit.kind);
}

Outcome exportClips(const QList<ClipUnit>& units, const QString& listingName, const ClipLookup& lookup,
                    const QString& folder)
{
    Outcome outcome;
    // A listing name that leaves nothing usable for a file name falls back to a fixed word.
    QString base = AppPaths::safeFileComponent(listingName);
    if (base.isEmpty())
        base = QStringLiteral("Clip");

    for (qsizetype p = 0; p < units.size(); ++p) {
        const ClipUnit& unit = units[p];
        if (isStudio(unit)) {
            ++outcome.skippedStudio;
            continue;
        }
        const std::optional<QString> cached = lookup(lookupKey(unit));
        if (!cached) {
            ++outcome.missing;
            continue;
        }
        // The number is padded to two digits: the third unit ends in "03", the hundredth in "100".
        const QString name =
            AppPaths::fittedName(base, QStringLiteral(" — %1.mp4").arg(int(p + 1), 2, 10, QLatin1Char('0')));
        // `missing` thus covers three cases: no rendered clip, no target in the folder, and a
        // failed copy.
        const std::optional<QString> target = ExportTarget::in(folder, name);
        // The copy replaces a file of the same name only once it is whole.
        if (target && AtomicFile::copy(*cached, *target))
            ++outcome.promoted;
        else
            ++outcome.missing;
    }
    // A note that cannot be written is only reported; the clips already copied stay.
    if (outcome.promoted > 0)
        outcome.noteFailed = !DisclosureNote::write(DisclosureNote::Kind::clips, listingName, folder).has_value();
    return outcome;
}

}  // namespace ClipPromoter
