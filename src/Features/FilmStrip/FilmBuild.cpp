/*
 * Turns a blueprint and a listing into menu entries, a list of shot ids and edits to the project.
 * pick chooses the ids without touching the project; they then go to applyBuild, or to
 * applyBuildAndPreview together with measured clip lengths. Those lengths are looked up by
 * durationKey, so whoever fills the table must build its keys with the same function. No state is
 * kept between calls.
 */
#include "Features/FilmStrip/FilmBuild.h"

#include "Features/Shared/MoneyText.h"
#include "Support/SpendLedger.h"

#include <QSet>

namespace {

QString quoted(const QString& name)
{
    return QStringLiteral("\u201C") + name + QStringLiteral("\u201D");
}

// Relies on MenuItem's defaults: the action of an empty item is already divider.
FilmBuild::MenuItem divider()
{
    return {};
}

}  // namespace

QString FilmBuild::buildTitle(const QString& name)
{
    return QStringLiteral("Build with ") + quoted(name);
}

QString FilmBuild::buildAndPreviewTitle(const QString& name)
{
    return QStringLiteral("Build & Preview with ") + quoted(name);
}

QString FilmBuild::refineTitle(bool refining, const QLocale& locale)
{
    if (refining)
        return QStringLiteral("Refining rooms\u2026");
    return QStringLiteral("Refine Rooms with Claude\u2026  \u2248") + MoneyText::usd(refineCostUSD, locale);
}

QString FilmBuild::refinedNote(qsizetype count)
{
    return QStringLiteral("Rooms refined \u2014 %1 shot%2. Build now uses them.")
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"));
}

std::optional<QString> FilmBuild::budgetRefusal(const SpendLedger& ledger)
{
    const SpendLedger::MonthBudget month = ledger.thisMonth();
    // The budget is dereferenced below, so reached() must be true only when one is set.
    if (!month.reached())
        return std::nullopt;
    return QStringLiteral("This month's AI spending has reached your %1 budget, so rooms were not refined. You can "
                          "adjust the budget in Settings.")
        .arg(MoneyText::usd(*month.budget));
}

QList<FilmBuild::MenuItem> FilmBuild::menuItems(const std::optional<BuildBlueprint>& current,
                                                const QList<BuildBlueprint>& all, bool refining, bool roomsEnabled,
                                                const QLocale& locale)
{
    QList<MenuItem> items;
    if (current) {
        items.append({MenuAction::buildAndPreview, buildAndPreviewTitle(current->name), current, true});
        items.append({MenuAction::build, buildTitle(current->name), current, true});
        items.append(divider());
    }
    bool others = false;
    for (const BuildBlueprint& blueprint : all) {
        // Compared by id, so another blueprint that shares the current one's name is still listed.
        if (current && blueprint.id == current->id)
            continue;
        items.append({MenuAction::build, buildTitle(blueprint.name), blueprint, true});
        others = true;
    }
    // Added only after at least one other blueprint, so two dividers never meet. With the current
    // blueprint alone the menu is: two builds, divider, refine, divider, manage.
    if (others)
        items.append(divider());
    items.append({MenuAction::refineRooms, refineTitle(refining, locale), std::nullopt, !refining && roomsEnabled});
    items.append(divider());
    items.append({MenuAction::manage, QStringLiteral("Manage Blueprints\u2026"), std::nullopt, true});
    return items;
}

QList<ProjectPhoto> FilmBuild::assemblyPool(const Project& project)
{
    QList<ProjectPhoto> pool;
    for (const ProjectPhoto& item : project.photos)
        if (item.kind == MediaKind::video)
            pool.append(item);
    return pool;
}

QList<QUuid> FilmBuild::pick(const Project& project, const BuildBlueprint& blueprint)
{
    return blueprint.assemble(assemblyPool(project));
}

// openWide moves the start to 0.5, so a clip it has opened no longer passes here and is not cut
// twice.
bool FilmBuild::isUntouchedClip(const ProjectPhoto& item)
{
    return item.kind == MediaKind::video && item.clip.trimStart == 0 && !item.clip.trimLength;
}

QList<FilmBuild::TrimCandidate> FilmBuild::openWideCandidates(const Project& project, RenderFormat format)
{
    // The film serves only as a membership test; walking project.photos below is what gives the
    // result the listing's order.
    QSet<QUuid> film;
    for (const ProjectPhoto& shot : project.media(format))
        film.insert(shot.id);
    QList<TrimCandidate> candidates;
    for (const ProjectPhoto& item : project.photos)
        if (film.contains(item.id) && isUntouchedClip(item))
            candidates.append({item.id, item.path});
    return candidates;
}

bool FilmBuild::openWide(ProjectPhoto& item, double durationSeconds)
{
    // Written as a negated comparison so that a NaN duration is refused too. An 8 second clip gets
    // start 0.5 and length 7.0, ending at 7.5; one of exactly 2 seconds keeps the middle second.
    if (!(durationSeconds >= openWideMinimumSeconds))
        return false;
    item.clip.trimStart = 0.5;
    item.clip.trimLength = durationSeconds - 1.0;
    return true;
}

bool FilmBuild::applyBuild(Project& project, RenderFormat format, const QList<QUuid>& ids)
{
    // The whole project is compared with this copy, so the answer follows what setFilm really
    // altered, not whether it was called.
    const Project before = project;
    project.setFilm(ids, format);
    return !(project == before);
}

QString FilmBuild::durationKey(const TrimCandidate& candidate)
{
    return candidate.id.toString(QUuid::WithoutBraces) + u'|' + candidate.path;
}

void FilmBuild::applyBuildAndPreview(Project& project, RenderFormat format, const BuildBlueprint& blueprint,
                                     const QList<QUuid>& ids, const Durations& durations)
{
    // Must come first: the open-wide candidates are read from the lane's film, which has to be the
    // new one by then.
    project.setFilm(ids, format);
    if (blueprint.captionsFromTags)
        project.applyTagCaptions(format);
    if (blueprint.trimPolicy != BuildBlueprint::TrimPolicy::openWide)
        return;
    // The candidates are a separate list built before the loop, so trimming items in
    // project.photos does not disturb the walk.
    for (const TrimCandidate& candidate : openWideCandidates(project, format)) {
        const auto measured = durations.constFind(durationKey(candidate));
        if (measured == durations.constEnd())
            continue;
        for (ProjectPhoto& item : project.photos)
            if (item.id == candidate.id) {
                // The answer is not needed: a clip that is too short simply keeps its full length.
                openWide(item, *measured);
                break;
            }
    }
}
