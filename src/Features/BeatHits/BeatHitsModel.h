#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Project;

// The rules of the Ririv film's beat-hits editor over a listing: automatic while the listing
// keeps no list of its own, custom once it holds one (even an empty one). Hits are plain texts
// kept exactly as typed and addressed by position; out-of-range edits do nothing. Pure.
namespace BeatHitsModel {

// "Add Hit" grows a list no further than this.
inline constexpr int kMaxAdded = 10;
inline constexpr int kRowHeight = 30;
inline constexpr int kMaxListHeight = 320;

bool isCustom(const Project& project);
// The sequence the film takes: the listing's own list, else the one composed from its captions
// and facts, which always ends with the call to action.
QStringList shownHits(const Project& project, const QString& agentName);
// "HOOK" on the first row, "CTA" on any other last row, nothing else.
QString badge(qsizetype index, qsizetype count);
// The hits that hold more than spaces and tabs.
int filledCount(const QStringList& hits);
// Where the automatic sequence comes from.
QString sourceNote(const Project& project);
int listHeight(qsizetype count);
bool canAdd(const Project& project);

// Edits; each changes `ririvHits` alone.
void customize(Project& project, const QString& agentName);
void useAutomatic(Project& project);
QString hitAt(const Project& project, qsizetype index);
void setHit(Project& project, qsizetype index, const QString& text);
void addHit(Project& project);
void removeHit(Project& project, qsizetype index);
// The rows move as a block to `drop`, a position counted in the list before the move.
void moveHits(Project& project, QList<qsizetype> rows, qsizetype drop);

}  // namespace BeatHitsModel
