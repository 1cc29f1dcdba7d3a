/*
 * Names a listing's stills and copies them into a folder. planStills fixes the names; copyStills
 * and existingStills both resolve that plan through ExportTarget::in, so they agree on which files
 * are meant. exportStills plans and copies in one go. Cancelling keeps the files already written,
 * and the disclosure note comes after the loop, so a cancelled run gets one too when it is due.
 */
#include "Services/Composition/ClipPromotion/StillExport.h"

#include "Platform/Files/AtomicFile.h"
#include "Services/Composition/ClipPromotion/DisclosureNote.h"
#include "Services/Composition/ClipPromotion/ExportTarget.h"
#include "Support/AppPaths.h"
#include "Support/ListingTagWriter.h"

#include <QFileInfo>

#include <algorithm>

namespace ClipPromoter {

namespace {

// A tag the on-device classifier guessed stays inside the application: no name, no stamp.
std::optional<MediaTag> countedTag(const ProjectPhoto& item)
{
    if (item.tag && item.tag->source != MediaTag::Source::vision)
        return item.tag;
    return std::nullopt;
}

bool isStill(const ProjectPhoto& item)
{
    return item.kind == MediaKind::still;
}

}  // namespace

QList<StillCopy> planStills(const QList<ProjectPhoto>& photos, const QString& listingName)
{
    QString base = AppPaths::safeFileComponent(listingName);
    if (base.isEmpty())
        base = QStringLiteral("Photo");
    // One counted tag on any still switches the whole set to the tagged naming, untagged stills
    // included, so the names in a folder follow one scheme.
    const bool taggedNaming = std::ranges::any_of(
        photos, [](const ProjectPhoto& item) { return isStill(item) && countedTag(item).has_value(); });

    QList<StillCopy> copies;
    int number = 0;
    for (const ProjectPhoto& item : photos) {
        if (!isStill(item))
            continue;
        // Only stills are numbered, so a video between two stills leaves no gap: they get 1 and 2.
        ++number;
        QString ext = QFileInfo(item.path).suffix();
        if (ext.isEmpty())
            ext = QStringLiteral("jpg");
        const std::optional<MediaTag> tag = countedTag(item);
        const QString name = taggedNaming
                                 ? ListingTagWriter::deliveryName(number, tag, base, ext)
                                 : AppPaths::fittedName(base, QStringLiteral(" — %1.%2").arg(number, 2, 10, QLatin1Char('0')).arg(ext));
        copies.append({item.path, name, tag, item.aiProvenance.has_value()});
    }
    return copies;
}

StillCopyResult copyStills(const QList<StillCopy>& copies, const QString& listingName, const QString& folder,
                           std::stop_token stop, const StillProgress& progress)
{
    StillCopyResult result;
    bool aiDerivedOut = false;
    const int total = int(copies.size());
    for (int i = 0; i < total; ++i) {
        if (stop.stop_requested()) {
            result.cancelled = true;
            break;
        }
        const StillCopy& copy = copies[i];
        const std::optional<QString> target = ExportTarget::in(folder, copy.name);
        bool done = false;
        if (target) {
            // Embedding is tried for tagged stills only; when it fails, the plain copy takes over,
            // so a tag that cannot be embedded does not cost the still its export.
            if (copy.tag && ListingTagWriter::embed(*copy.tag, copy.source, *target)) {
                done = true;
            } else {
                const auto copied = AtomicFile::copy(copy.source, *target, {}, stop);
                // A copy stopped midway ends the run and counts as neither copied nor missing,
                // unlike one that failed for another reason.
                if (!copied && copied.error().isCancelled()) {
                    result.cancelled = true;
                    break;
                }
                done = copied.has_value();
                // The copy could not carry the tag inside it, so it goes beside it.
                if (done && copy.tag)
                    ListingTagWriter::writeSidecar(*copy.tag, *target);
            }
        }
        // A refused target gets here with done still false and counts as missing. Progress is then
        // reported for failures too, so a run that is not cancelled reaches the total.
        ++(done ? result.copied : result.missing);
        aiDerivedOut = aiDerivedOut || (done && copy.aiDerived);
        if (progress)
            progress(i + 1, total);
    }
    // The note is due once at least one AI-derived still has really gone out; one that failed to
    // copy does not call for it.
    if (aiDerivedOut)
        result.noteFailed = !DisclosureNote::write(DisclosureNote::Kind::stills, listingName, folder).has_value();
    return result;
}

int existingStills(const QList<StillCopy>& copies, const QString& folder)
{
    return int(std::ranges::count_if(copies, [&](const StillCopy& copy) {
        const std::optional<QString> target = ExportTarget::in(folder, copy.name);
        // A name that ExportTarget refuses counts as not existing, since copyStills would write
        // nothing for it.
        return target && QFileInfo::exists(*target);
    }));
}

Outcome exportStills(const QList<ProjectPhoto>& photos, const QString& listingName, const QString& folder)
{
    const StillCopyResult result = copyStills(planStills(photos, listingName), listingName, folder);
    Outcome outcome;
    outcome.promoted = result.copied;
    outcome.missing = result.missing;
    outcome.noteFailed = result.noteFailed;
    return outcome;
}

}  // namespace ClipPromoter
