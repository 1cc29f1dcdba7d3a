/*
 * Reads and edits a listing's optional list of hit texts. While the list is absent the sequence is
 * computed on demand; customize stores that computed sequence as the listing's own list, and
 * useAutomatic discards it again. The edits by position act on a stored list, so while the
 * sequence is automatic they change nothing.
 */
#include "Features/BeatHits/BeatHitsModel.h"

#include "Models/Listing/Project.h"

#include <algorithm>

namespace BeatHitsModel {

namespace {

// Spaces and tabs only: a line break is text here.
QString trimmedOfBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

}  // namespace

bool isCustom(const Project& project)
{
    return project.ririvHits.has_value();
}

QStringList shownHits(const Project& project, const QString& agentName)
{
    return project.effectiveRirivHits(agentName);
}

QString badge(qsizetype index, qsizetype count)
{
    // Tested first, so a lone row is the hook and not also the call to action.
    if (index == 0)
        return QStringLiteral("HOOK");
    if (index == count - 1)
        return QStringLiteral("CTA");
    return {};
}

int filledCount(const QStringList& hits)
{
    return int(std::ranges::count_if(hits, [](const QString& hit) { return !trimmedOfBlanks(hit).isEmpty(); }));
}

QString sourceNote(const Project& project)
{
    bool captioned = false;
    for (const ProjectPhoto& item : project.media(RenderFormat::ririv9x16))
        if (item.verticalOverlayText && !trimmedOfBlanks(*item.verticalOverlayText).isEmpty())
            captioned = true;
    if (!captioned)
        return QStringLiteral("No captions on this cut, so the hits come from the listing's facts \u2014 label, price, "
                              "stats, tagline, agent. Fill those in on the Property tab, add captions, or Customize to "
                              "write the sequence yourself.");
    return QStringLiteral("Composed from this cut's captions (titles only, in cut order), opened by the listing's "
                          "label/price and closed by the CTA. Edit captions on the Reel tab \u2014 Ririv shares them \u2014 "
                          "or Customize to take over.");
}

int listHeight(qsizetype count)
{
    // An empty list keeps the height of one row, 30; ten rows take 300, and from eleven on the
    // height stays at 320.
    return int(std::min<qsizetype>(kRowHeight * std::max<qsizetype>(count, 1), kMaxListHeight));
}

bool canAdd(const Project& project)
{
    // The limit stops adding alone: a longer list, such as one stored by customize, is kept whole.
    return project.ririvHits && project.ririvHits->size() < kMaxAdded;
}

void customize(Project& project, const QString& agentName)
{
    project.ririvHits = project.effectiveRirivHits(agentName);
}

void useAutomatic(Project& project)
{
    project.ririvHits.reset();
}

QString hitAt(const Project& project, qsizetype index)
{
    if (!project.ririvHits || index < 0 || index >= project.ririvHits->size())
        return {};
    return project.ririvHits->at(index);
}

void setHit(Project& project, qsizetype index, const QString& text)
{
    if (project.ririvHits && index >= 0 && index < project.ririvHits->size())
        (*project.ririvHits)[index] = text;
}

void addHit(Project& project)
{
    if (canAdd(project))
        project.ririvHits->append(QString());
}

void removeHit(Project& project, qsizetype index)
{
    if (project.ririvHits && index >= 0 && index < project.ririvHits->size())
        project.ririvHits->removeAt(index);
}

void moveHits(Project& project, QList<qsizetype> rows, qsizetype drop)
{
    if (!project.ririvHits)
        return;
    QList<QString>& hits = *project.ririvHits;
    // Sorted, unique and in range, the rows can be lifted in list order and removed from the back.
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([&](qsizetype row) { return row < 0 || row >= hits.size(); });
    if (rows.isEmpty())
        return;
    drop = std::clamp<qsizetype>(drop, 0, hits.size());
    QList<QString> block;
    qsizetype before = 0;
    for (qsizetype row : rows) {
        block.append(hits[row]);
        if (row < drop)
            ++before;
    }
    // From the last row back, so a removal does not shift the rows still to be removed.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        hits.removeAt(*it);
    // Taking out rows above the drop shifts it up by their number. With A B C D E, rows 1 and 3
    // and drop 4, the block is B D, A C E remain, and 4 - 2 puts the block at 2: A C B D E.
    const qsizetype at = drop - before;
    for (qsizetype i = 0; i < block.size(); ++i)
        hits.insert(at + i, block[i]);
}

}  // namespace BeatHitsModel
