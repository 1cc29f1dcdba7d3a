#include "Store/ListingChanges.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The positions of the longest strictly increasing run (not necessarily contiguous) of values.
QSet<qsizetype> longestIncreasing(const QList<qsizetype>& values)
{
    QList<qsizetype> tails;         // index into values of the smallest tail of each run length
    QList<qsizetype> previous(values.size(), -1);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto place = std::ranges::lower_bound(tails, values[i], {}, [&](qsizetype at) { return values[at]; });
        const qsizetype length = place - tails.begin();
        if (length > 0)
            previous[i] = tails[length - 1];
        if (place == tails.end())
            tails.append(i);
        else
            *place = i;
    }
    QSet<qsizetype> out;
    for (qsizetype i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous[i])
        out.insert(i);
    return out;
}

}  // namespace

namespace ListingChanges {

QList<ListingChange> between(const QList<Project>& before, const QList<Project>& after)
{
    using Kind = ListingChange::Kind;
    QList<ListingChange> steps;

    QHash<QUuid, qsizetype> newRow;
    for (qsizetype i = 0; i < after.size(); ++i)
        newRow.insert(after[i].id, i);
    QHash<QUuid, const Project*> old;
    for (const Project& project : before)
        old.insert(project.id, &project);

    QList<QUuid> current;
    for (const Project& project : before)
        current.append(project.id);
    for (qsizetype row = current.size() - 1; row >= 0; --row) {
        if (newRow.contains(current[row]))
            continue;
        steps.append({Kind::removed, current[row], row, -1});
        current.removeAt(row);
    }

    // The listings that stay, in their new order, and where each stands now.
    QList<QUuid> staying;
    QList<qsizetype> standing;
    for (const Project& project : after) {
        if (!old.contains(project.id))
            continue;
        staying.append(project.id);
        standing.append(current.indexOf(project.id));
    }
    // The longest run already in order stays put; every other listing moves in behind the one
    // it follows in the new order.
    const QSet<qsizetype> still = longestIncreasing(standing);
    for (qsizetype i = 0; i < staying.size(); ++i) {
        if (still.contains(i))
            continue;
        const qsizetype from = current.indexOf(staying[i]);
        current.removeAt(from);
        const qsizetype to = i == 0 ? 0 : current.indexOf(staying[i - 1]) + 1;
        current.insert(to, staying[i]);
        if (from != to)
            steps.append({Kind::moved, staying[i], from, to});
    }

    for (qsizetype row = 0; row < after.size(); ++row) {
        if (old.contains(after[row].id))
            continue;
        current.insert(row, after[row].id);
        steps.append({Kind::inserted, after[row].id, -1, row});
    }

    for (qsizetype row = 0; row < after.size(); ++row)
        if (const auto found = old.constFind(after[row].id); found != old.cend() && !(**found == after[row]))
            steps.append({Kind::changed, after[row].id, -1, row});
    return steps;
}

}  // namespace ListingChanges
