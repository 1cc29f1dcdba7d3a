#pragma once

#include "Models/Listing/ProjectPhoto.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <stop_token>

// The whole-listing orders of the Sort menu as plain rules: by file name, by capture date,
// reversed, and the merge of a proposed walkthrough into the listing as it is when the proposal
// arrives. Each rule answers a new list and changes nothing; the labels are what the listing
// records of the order it was last given.
namespace MasterOrder {

inline const QString customLabel = QStringLiteral("Custom");
inline const QString nameAscendingLabel = QStringLiteral("File name (A\u2013Z)");
inline const QString nameDescendingLabel = QStringLiteral("File name (Z\u2013A)");
inline const QString dateAscendingLabel = QStringLiteral("Date taken (oldest first)");
inline const QString dateDescendingLabel = QStringLiteral("Date taken (newest first)");
inline const QString walkthroughLabel = QStringLiteral("AI walkthrough");

using Dates = QHash<QUuid, QDateTime>;

// By the file's name as a file browser compares names: case-insensitive, digit runs as numbers;
// equal names keep their relative order in either direction.
QList<ProjectPhoto> byName(const QList<ProjectPhoto>& items, bool ascending);
// By the date of each item; an item without one (or an invalid one) counts as the distant past.
// Equal dates keep their relative order in either direction.
QList<ProjectPhoto> byDate(const QList<ProjectPhoto>& items, const Dates& dates, bool ascending);
QList<ProjectPhoto> reversed(const QList<ProjectPhoto>& items);
// The proposal's items that are still there, in its order, then every item it left out in the
// current order; an id named twice keeps its first place. None when that does not hold every
// current item exactly once.
std::optional<QList<ProjectPhoto>> merged(const QList<ProjectPhoto>& current, const QList<QUuid>& proposal);

// "2024:05:01 14:03:22" as cameras write EXIF times, read as local time; none when malformed.
std::optional<QDateTime> exifTime(const QString& text);
// When the item was taken: a still's EXIF capture time, a clip's container creation time, else
// the file's creation date, else its modification date; none when nothing can be read. Library
// copies reset file dates, so the capture time comes first. Blocking: call it on a worker.
std::optional<QDateTime> takenAt(const ProjectPhoto& item, std::stop_token stop = {});
// `takenAt` of every item that has a date; stops early when asked.
Dates takenDates(const QList<ProjectPhoto>& items, std::stop_token stop = {});

}  // namespace MasterOrder
