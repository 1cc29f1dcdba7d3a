#pragma once

#include "Models/Branding/UserProfile.h"
#include "Services/Assistant/HelpTopic.h"

#include <QList>
#include <QString>

// The assistant's built-in help: a fixed table of topics and pure functions over it. Needs no
// key, no network and no store. The table is built once on first use; any thread.
namespace AgentVeylaKB {

// In table order, which is the order of every unscored list and the tie-break of scored ones.
const QList<HelpTopic>& topics();

// The topics matching the query, best first; the featured topics for everyone when it is blank.
QList<HelpTopic> search(const QString& query);

// The first `limit` hits of the query as one text block per topic ("## title [category]" and
// the paragraphs), blocks separated by a blank line; empty when there are none.
QString grounding(const QString& query, int limit);

// What to offer before anything is typed: the role's own topics, then up to three matched on
// the profile's own words, then the featured topics for everyone, each topic once.
QList<HelpTopic> recommended(const UserProfile& profile);

}  // namespace AgentVeylaKB
