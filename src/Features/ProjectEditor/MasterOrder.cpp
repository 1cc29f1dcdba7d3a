/*
 * Works out orders for a list of photos without touching the input, and reads the dates one of
 * them needs. The sorts compute one key per item and share a stable index sort; byDate takes its
 * keys from a map that takenDates can fill beforehand, so the slow file reading stays apart from
 * the sorting.
 */
#include "Features/ProjectEditor/MasterOrder.h"

#include "Platform/Media/MediaProbe.h"
#include "Platform/Xmp/Xmp.h"
#include "Support/ImageLoader.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>

namespace MasterOrder {

namespace {

// Sorts positions rather than photos, so less receives two indices into keys its caller prepared.
// Keys b, a, c give the positions 1, 0, 2, and the photos are then copied once in that order.
template <class Less>
QList<ProjectPhoto> stableOrder(const QList<ProjectPhoto>& items, Less less)
{
    QList<int> at(items.size());
    std::iota(at.begin(), at.end(), 0);
    std::stable_sort(at.begin(), at.end(), less);
    QList<ProjectPhoto> out;
    out.reserve(items.size());
    for (int index : at)
        out.append(items[index]);
    return out;
}

}  // namespace

QList<ProjectPhoto> byName(const QList<ProjectPhoto>& items, bool ascending)
{
    QStringList names;
    names.reserve(items.size());
    // Folded first, so names that differ only by case compare equal and keep their order.
    for (const ProjectPhoto& item : items)
        names.append(QFileInfo(item.path).fileName().toCaseFolded());
    return stableOrder(items, [&](int a, int b) {
        const int order = ImageLoader::naturalCompare(names[a], names[b]);
        // Descending flips the comparison instead of reversing the result, which would also swap
        // items with equal names.
        return ascending ? order < 0 : order > 0;
    });
}

QList<ProjectPhoto> byDate(const QList<ProjectPhoto>& items, const Dates& dates, bool ascending)
{
    QList<qint64> when;
    when.reserve(items.size());
    for (const ProjectPhoto& item : items) {
        const QDateTime date = dates.value(item.id);
        // The smallest value puts undated items first when ascending and last when descending.
        when.append(date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
    }
    return stableOrder(items, [&](int a, int b) { return ascending ? when[a] < when[b] : when[a] > when[b]; });
}

QList<ProjectPhoto> reversed(const QList<ProjectPhoto>& items)
{
    QList<ProjectPhoto> out(items.crbegin(), items.crend());
    return out;
}

std::optional<QList<ProjectPhoto>> merged(const QList<ProjectPhoto>& current, const QList<QUuid>& proposal)
{
    QHash<QUuid, qsizetype> place;
    for (qsizetype i = 0; i < current.size(); ++i)
        place.insert(current[i].id, i);
    // With A, B, C, D as current and C, X, A, C proposed, the unknown X and the second C are
    // skipped, and B and D follow: C, A, B, D.
    QList<ProjectPhoto> out;
    QSet<QUuid> taken;
    for (const QUuid& id : proposal) {
        const auto found = place.constFind(id);
        if (found == place.cend() || taken.contains(id))
            continue;
        out.append(current[*found]);
        taken.insert(id);
    }
    for (const ProjectPhoto& item : current)
        if (!taken.contains(item.id))
            out.append(item);
    // The sizes differ when a proposed id occurs more than once in current, as its other copies
    // are then passed over as taken.
    if (out.size() != current.size())
        return std::nullopt;
    return out;
}

std::optional<QDateTime> exifTime(const QString& text)
{
    // The whole text must match and be a real date, so a blank "0000:00:00 00:00:00" gives none.
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

std::optional<QDateTime> takenAt(const ProjectPhoto& item, std::stop_token stop)
{
    if (item.kind == MediaKind::video) {
        // A failed probe or an invalid creation time falls through to the file dates below.
        if (const auto info = Media::probe(item.path, stop); info && info->creationTime && info->creationTime->isValid())
            return info->creationTime;
    } else if (const auto exif = Xmp::exifDateTimeOriginal(item.path); exif) {
        if (const auto time = exifTime(*exif))
            return time;
    }
    const QFileInfo file(item.path);
    if (!file.exists())
        return std::nullopt;
    if (const QDateTime born = file.birthTime(); born.isValid())
        return born;
    if (const QDateTime modified = file.lastModified(); modified.isValid())
        return modified;
    return std::nullopt;
}

Dates takenDates(const QList<ProjectPhoto>& items, std::stop_token stop)
{
    Dates dates;
    for (const ProjectPhoto& item : items) {
        // Stopping returns the dates read so far, so a caller has to consult its own token to tell
        // a partial map from a full one.
        if (stop.stop_requested())
            break;
        if (const auto date = takenAt(item, stop))
            dates.insert(item.id, *date);
    }
    return dates;
}

}  // namespace MasterOrder
