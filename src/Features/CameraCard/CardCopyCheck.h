#pragma once

#include "Models/Listing/Project.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <stop_token>

// Whether every kept card file has a complete copy in the library. Each card file is known with
// the listing and the media item made from it, so a listing reordered, trimmed or deleted since
// the import can never pair a file with someone else's copy.
namespace CardCopyCheck {

// One kept card file and the item made from it at the import, in group then card order.
struct Original {
    QUuid listingID;
    QUuid itemID;
    QString cardPath;

    bool operator==(const Original&) const = default;
};

// A card file and where its copy lies now; none when there is no copy to compare: the listing
// or the item is gone, or the item still names the card file.
struct Pair {
    QString cardPath;
    std::optional<QString> copy;

    bool operator==(const Pair&) const = default;
};

QList<Pair> pairs(const QList<Original>& originals, const QList<Project>& projects);

// Compares every pair's whole content, one file at a time, telling progress after each; a pair
// without a copy fails uncompared. Answers the failed card files' names in pair order, or none
// when stopped. Blocking: run it on a worker.
std::optional<QStringList> run(const QList<Pair>& pairs, const std::function<void(int done, int total)>& progress,
                               std::stop_token stop = {});

}  // namespace CardCopyCheck
