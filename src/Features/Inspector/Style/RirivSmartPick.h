#pragma once

#include "Services/LanguageModel/ClaudeTagger.h"

#include <QString>

class ListingEditor;
class SpendLedger;

// Smart Pick: the hosted model sorts the listing's stills into rooms, and the strongest of them,
// in the order a home is walked through, become the Ririv cut. The cut change is one step of the
// window's history, named "Smart Pick".
namespace RirivSmartPick {

inline constexpr qsizetype minimumShots = 6;
inline const QString undoName = QStringLiteral("Smart Pick");

// "Picked 8 shots, SOP order · 3 benched (⏎ brings any back)".
QString pickedNote(int picked, int benched);
QString unclassifiedNote();

// Sets the Ririv cut from the verdicts and answers the note to leave; an empty pick leaves the
// cut as it was.
QString apply(ListingEditor& editor, const ClaudeTagger::Verdicts& verdicts);

// The whole pick: the room analysis on a worker, its spend booked, then `apply`. The editor's
// state says a pick runs until it ends, and keeps its outcome or error as the note.
void run(ListingEditor& editor, SpendLedger& ledger);

}  // namespace RirivSmartPick
