#pragma once

#include "Models/Listing/Project.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <string>

// Listings whose items are named by single letters, so a lane's state reads as a short word:
// the film "cab" holds the items c, a and b in that order.
namespace LaneFixtures {

QUuid id(char letter);
QList<QUuid> ids(const char* letters);

// Items a, b, c… in master order, one for each kind letter: 's' a still, 'v' a video. The lanes
// are in the legacy state: no cut lists, no order lists, nothing excluded.
Project listing(const char* kinds);

// The letter of each id; an id not made by id() reads as '?'.
std::string letters(const QList<QUuid>& ids);
std::string letters(const QList<ProjectPhoto>& items);
std::string letters(const std::optional<QList<QUuid>>& ids);  // absent reads as "-"
std::string sortedLetters(const QSet<QUuid>& ids);

}  // namespace LaneFixtures
