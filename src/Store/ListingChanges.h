#pragma once

#include "Models/Listing/Project.h"

#include <QList>
#include <QUuid>

// One step of turning the store's list of listings into its next one, as a view that mirrors
// the list applies them: in order, each against the list as the steps before it left it.
// Pure; any thread.
struct ListingChange {
    enum class Kind {
        inserted,  // at row `to`
        removed,   // from row `from`
        moved,     // from row `from` to row `to`, both counted in the list as it stands then
        changed,   // the listing's fields, at row `to` of the new list
    };

    Kind kind = Kind::changed;
    QUuid id;
    qsizetype from = -1;
    qsizetype to = -1;

    bool operator==(const ListingChange&) const = default;
};

namespace ListingChanges {

// Removals first (from the bottom up), then the fewest moves that bring the listings that stay
// into their new order, then insertions (from the top down), then the listings whose fields
// differ. Ids are taken to be unique in each list.
QList<ListingChange> between(const QList<Project>& before, const QList<Project>& after);

}  // namespace ListingChanges
