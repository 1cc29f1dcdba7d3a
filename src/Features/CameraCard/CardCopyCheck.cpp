/*
 * Matches the card files of an import with their present library copies, then compares each pair
 * and collects the names of those that fail. The pairs keep one entry per original, in the same
 * order, so a file whose copy is missing counts as a failure instead of dropping out.
 */
#include "Features/CameraCard/CardCopyCheck.h"

#include "Services/Library/LibraryCopy.h"
#include "Services/Library/ListingEdits.h"

#include <QFileInfo>

namespace CardCopyCheck {

QList<Pair> pairs(const QList<Original>& originals, const QList<Project>& projects)
{
    QList<Pair> result;
    result.reserve(originals.size());
    for (const Original& original : originals) {
        Pair pair{original.cardPath, std::nullopt};
        if (const Project* listing = ListingEdits::find(projects, original.listingID)) {
            const auto item = std::ranges::find(listing->photos, original.itemID, &ProjectPhoto::id);
            // An item that still names the card file would be compared with itself and pass, so it
            // gets no copy.
            if (item != listing->photos.cend() && !item->path.isEmpty() && item->path != original.cardPath)
                pair.copy = item->path;
        }
        result.append(pair);
    }
    return result;
}

std::optional<QStringList> run(const QList<Pair>& pairs, const std::function<void(int, int)>& progress, std::stop_token stop)
{
    QStringList failures;
    const int total = int(pairs.size());
    for (int i = 0; i < total; ++i) {
        // A stop is seen between files; a comparison already under way runs to its end first.
        if (stop.stop_requested())
            return std::nullopt;
        const Pair& pair = pairs[i];
        if (!pair.copy || !LibraryCopy::verify({{pair.cardPath, *pair.copy}}).isEmpty())
            failures.append(QFileInfo(pair.cardPath).fileName());
        if (progress)
            progress(i + 1, total);
    }
    return failures;
}

}  // namespace CardCopyCheck
