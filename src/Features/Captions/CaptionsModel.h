#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/ScriptVocabulary.h"
#include "Services/LanguageModel/ClaudeCaptioner.h"
#include "Support/SpendEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct Project;
struct ProjectPhoto;

// The rules of a cut's Captions tab over a listing: which shots it lists (a hero pair once, on
// its lead), the caption family a format reads and writes (the horizontal cut its own, every
// other format the shared vertical pair), swapping and clearing, and how a suggestion reply
// lands on the cut. Every edit finds its item by id, so an item gone meanwhile gets nothing; an
// empty text is stored as none. Pure.
namespace CaptionsModel {

struct Row {
    qsizetype index = 0;  // in the listing's media list
    bool pairLead = false;

    bool operator==(const Row&) const = default;
};

QList<Row> rows(const Project& project, RenderFormat format);
// "Per clip" for a cut rendered as an AI walkthrough, else "Per shot".
QString rowsTitle(const Project& project, RenderFormat format);
// What a row's fields are named after, so each row can be told apart: "Shot 2", or "Clip 2" on a
// walkthrough's cut; `position` counts from 0 down the list.
QString rowName(const Project& project, RenderFormat format, qsizetype position);
// What the list says when it has no row.
QString emptyText(const Project& project);
// "horizontal" or "vertical".
QString familyWord(RenderFormat format);
QString clearAllMessage(RenderFormat format);

QString title(const ProjectPhoto& item, RenderFormat format);
QString subtitle(const ProjectPhoto& item, RenderFormat format);
void setTitle(Project& project, const QUuid& id, RenderFormat format, const QString& text);
void setSubtitle(Project& project, const QUuid& id, RenderFormat format, const QString& text);
// The two items exchange the family's title and subtitle; nothing when either is missing.
void swap(Project& project, const QUuid& source, const QUuid& target, RenderFormat format);
// Whether any item holds a non-empty caption of the family ("Clear All" is on).
bool hasAnyCaption(const Project& project, RenderFormat format);
// Every item of the listing loses the family's captions; the other family stays.
void clearAll(Project& project, RenderFormat format);
// A dropped text that names an item of this listing by its UUID; none for anything else.
std::optional<QUuid> droppedItem(const Project& project, const QString& text);

// --- Suggestions ---
inline constexpr int kMaxSuggestions = 24;
inline constexpr double kSuggestionUSD = 0.15;
// The language of the format's voice-over.
ScriptLanguage language(const Project& project, RenderFormat format);
// Writes the reply's captions onto the items of the cut as it is now (the first caption of an
// id wins; titles and subtitles trimmed, empty ones none); answers how many items it wrote.
int applySuggestions(Project& project, RenderFormat format, const QList<ClaudeCaptioner::Caption>& captions);
QString wroteStatus(int count);
// The estimated spend of one answered request, under the listing it was asked for.
SpendEntry spendEntry(const QUuid& listingID, const QString& listingName, const QDateTime& at);

}  // namespace CaptionsModel
