/*
 * Picks which shots a cut lists and reads, writes, swaps and clears their captions on a listing
 * passed in by the caller. The cut's membership comes from media(format), while row indexes and
 * edits go to project.photos; the two are joined by item id. Two member-pointer helpers choose the
 * caption family from the format, so the readers and writers agree on the fields they touch.
 * Nothing is kept between calls, so a caller recomputes the rows after the listing changes.
 */
#include "Features/Captions/CaptionsModel.h"

#include "Models/Listing/PairMath.h"
#include "Models/Listing/Project.h"

#include <QHash>
#include <QSet>

namespace CaptionsModel {

namespace {

using Field = std::optional<QString> ProjectPhoto::*;

// Gives a pointer to member rather than a value, so one choice of family serves reading,
// assigning, swapping and resetting alike.
Field titleField(RenderFormat format)
{
    return format == RenderFormat::horizontal16x9 ? &ProjectPhoto::horizontalOverlayText : &ProjectPhoto::verticalOverlayText;
}

Field subtitleField(RenderFormat format)
{
    return format == RenderFormat::horizontal16x9 ? &ProjectPhoto::horizontalOverlaySubtitle
                                                  : &ProjectPhoto::verticalOverlaySubtitle;
}

// Does not trim: a text of spaces typed into a field is stored as typed, while applySuggestions
// trims before it calls this.
std::optional<QString> stored(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

ProjectPhoto* itemOf(Project& project, const QUuid& id)
{
    return project.photo(id);
}

// Every shot of the tab's cut, the second still of a hero pair among them.
QSet<QUuid> cutIDs(const Project& project, RenderFormat format)
{
    QSet<QUuid> ids;
    for (const ProjectPhoto& item : project.media(format))
        ids.insert(item.id);
    return ids;
}

}  // namespace

// The order follows media(format), but each index points into project.photos. With photos A, B, C
// and a cut of C, A, the rows carry the indexes 2 and 0.
QList<Row> rows(const Project& project, RenderFormat format)
{
    QHash<QUuid, qsizetype> position;
    // The first position wins when an id occurs twice in the media list.
    for (qsizetype i = 0; i < project.photos.size(); ++i)
        if (!position.contains(project.photos[i].id))
            position.insert(project.photos[i].id, i);
    const bool walkthrough = project.walkthrough(format);
    PairMath::Resolution pairs;
    // Outside a walkthrough the resolution stays empty, so no shot is dropped as consumed and no
    // row is marked as a pair lead.
    if (walkthrough)
        pairs = PairMath::resolve(project.pairWalkStills(format));
    QList<Row> result;
    for (const ProjectPhoto& item : project.media(format)) {
        const auto found = position.constFind(item.id);
        // A consumed still is the second half of a pair and shows through its lead. If A leads B,
        // the result has one row for A with pairLead set and none for B.
        if (found == position.constEnd() || pairs.consumed.contains(item.id))
            continue;
        result.append({*found, pairs.pairs.contains(item.id)});
    }
    return result;
}

QString rowsTitle(const Project& project, RenderFormat format)
{
    return project.walkthrough(format) ? QStringLiteral("Per clip") : QStringLiteral("Per shot");
}

QString rowName(const Project& project, RenderFormat format, qsizetype position)
{
    return (project.walkthrough(format) ? QStringLiteral("Clip %1") : QStringLiteral("Shot %1")).arg(position + 1);
}

QString emptyText(const Project& project)
{
    return project.photos.isEmpty() ? QStringLiteral("Add media to caption it.")
                                    : QStringLiteral("No shots in this cut \u2014 add some from the grid to caption them.");
}

QString familyWord(RenderFormat format)
{
    return format == RenderFormat::horizontal16x9 ? QStringLiteral("horizontal") : QStringLiteral("vertical");
}

QString clearAllMessage(RenderFormat format)
{
    return QStringLiteral("Titles and subtitles on every shot of the ") + familyWord(format)
           + QStringLiteral(" cut. The other format keeps its captions.");
}

QString title(const ProjectPhoto& item, RenderFormat format)
{
    return (item.*titleField(format)).value_or(QString());
}

QString subtitle(const ProjectPhoto& item, RenderFormat format)
{
    return (item.*subtitleField(format)).value_or(QString());
}

void setTitle(Project& project, const QUuid& id, RenderFormat format, const QString& text)
{
    if (ProjectPhoto* item = itemOf(project, id))
        item->*titleField(format) = stored(text);
}

void setSubtitle(Project& project, const QUuid& id, RenderFormat format, const QString& text)
{
    if (ProjectPhoto* item = itemOf(project, id))
        item->*subtitleField(format) = stored(text);
}

// Swapping an item with itself, or with one that is gone, changes nothing. The optionals
// themselves trade places, so a missing title moves across as a missing title and the other
// format's texts stay put.
void swap(Project& project, const QUuid& source, const QUuid& target, RenderFormat format)
{
    if (source == target)
        return;
    ProjectPhoto* from = itemOf(project, source);
    ProjectPhoto* to = itemOf(project, target);
    if (!from || !to)
        return;
    std::swap(from->*titleField(format), to->*titleField(format));
    std::swap(from->*subtitleField(format), to->*subtitleField(format));
}

// Looks at the cut's items, the consumed still of a pair included, which is the same set clearAll
// empties. A stored empty text counts as no caption.
bool hasAnyCaption(const Project& project, RenderFormat format)
{
    const QSet<QUuid> cut = cutIDs(project, format);
    for (const ProjectPhoto& item : project.photos)
        if (cut.contains(item.id) && (!title(item, format).isEmpty() || !subtitle(item, format).isEmpty()))
            return true;
    return false;
}

void clearAll(Project& project, RenderFormat format)
{
    // The confirmation speaks of the cut's shots: a shot out of this cut keeps what the user wrote.
    const QSet<QUuid> cut = cutIDs(project, format);
    for (ProjectPhoto& item : project.photos) {
        if (!cut.contains(item.id))
            continue;
        (item.*titleField(format)).reset();
        (item.*subtitleField(format)).reset();
    }
}

// A UUID with hyphens and no braces has 36 characters. The length check turns away the braced form
// of 38, which QUuid would otherwise parse; text that does not parse gives a null id.
std::optional<QUuid> droppedItem(const Project& project, const QString& text)
{
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() || !project.photo(id))
        return std::nullopt;
    return id;
}

ScriptLanguage language(const Project& project, RenderFormat format)
{
    const VoiceoverConfig& voice = format == RenderFormat::horizontal16x9 ? project.horizontalVoiceover : project.verticalVoiceover;
    // The match is exact, and any other language value falls back to English.
    return voice.language == QStringLiteral("spanish") ? ScriptLanguage::spanish : ScriptLanguage::english;
}

int applySuggestions(Project& project, RenderFormat format, const QList<ClaudeCaptioner::Caption>& captions)
{
    QHash<QUuid, ClaudeCaptioner::Caption> byID;
    for (const ClaudeCaptioner::Caption& caption : captions)
        if (!byID.contains(caption.photoID))
            byID.insert(caption.photoID, caption);
    // The cut is read from the listing as passed in, so a shot that left the cut while the request
    // ran is skipped.
    QSet<QUuid> cut;
    for (const ProjectPhoto& item : project.media(format))
        cut.insert(item.id);
    int count = 0;
    for (ProjectPhoto& item : project.photos) {
        const auto found = byID.constFind(item.id);
        if (found == byID.constEnd() || !cut.contains(item.id))
            continue;
        // An item counts once its id is matched, even if both texts trim to nothing. Its earlier
        // title and subtitle are replaced in each case, so an empty suggestion leaves none.
        ++count;
        item.*titleField(format) = stored(found->title.trimmed());
        item.*subtitleField(format) = stored(found->subtitle.trimmed());
    }
    return count;
}

QString wroteStatus(int count)
{
    // One gives "1 caption"; zero and larger counts take the plural, as in "0 captions".
    return QStringLiteral("Wrote %1 caption%2 onto this cut.").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

// Each call makes a new entry id, so two requests for one listing stay separate entries. The
// amount is the fixed kSuggestionUSD, whatever the size of the reply.
SpendEntry spendEntry(const QUuid& listingID, const QString& listingName, const QDateTime& at)
{
    SpendEntry entry;
    entry.id = QUuid::createUuid();
    entry.projectID = listingID;
    entry.provider = SpendProvider::anthropic;
    entry.detail = QStringLiteral("Captions");
    entry.amountUSD = kSuggestionUSD;
    entry.date = at;
    entry.isEstimate = true;
    entry.listingName = listingName;
    return entry;
}

}  // namespace CaptionsModel
