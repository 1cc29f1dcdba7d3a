/*
 * Turns the store's five record lists into the sections of the sidebar and answers small questions
 * on how a section is shown. sections() maps each record to a candidate that carries its visible
 * row, a sort key and the texts to search, and sortedAndFiltered() then reduces the candidates to
 * plain rows. The three are kept apart because a row may be sorted or found by text that differs
 * from its title. Nothing is cached, so a result reflects the store only at the time of the call.
 */
#include "Features/Branding/Library/BrandingLibraryRules.h"

#include "Store/ProjectStore.h"

#include <QCollator>

#include <algorithm>

namespace {

using BrandingLibraryRules::Kind;
using BrandingLibraryRules::Row;

QString trimmedLibraryFilter(const QString& filter)
{
    qsizetype begin = 0;
    qsizetype end = filter.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(filter[begin]))
        ++begin;
    while (end > begin && blank(filter[end - 1]))
        --end;
    return filter.mid(begin, end - begin);
}

QString orUntitled(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("Untitled") : text;
}

// Empty parts are dropped before joining, so a missing value leaves no stray separator: {"",
// "Broker"} gives "Broker".
QString joinedLibraryParts(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(QStringLiteral(" \u00b7 "));
}

// Used both for ordering rows and for spotting an agent name that repeats its title, so the two
// agree on what counts as equal.
QCollator libraryCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// A candidate row with the key it sorts by and the texts the filter searches.
struct LibraryCandidate {
    Row row;
    QString sortKey;
    QStringList filterTexts;
};

// Rows with equal keys, such as several "Untitled" ones, keep the store's order because the sort
// is stable; with an unstable sort they could swap places between rebuilds. The list is taken by
// value so that it can be sorted in place.
QList<Row> sortedAndFiltered(QList<LibraryCandidate> candidates, const QString& filter)
{
    const QCollator collator = libraryCollator();
    std::stable_sort(candidates.begin(), candidates.end(), [&collator](const auto& a, const auto& b) {
        return collator.compare(a.sortKey, b.sortKey) < 0;
    });
    QList<Row> rows;
    for (const LibraryCandidate& candidate : candidates)
        if (BrandingLibraryRules::matches(filter, candidate.filterTexts))
            rows.append(candidate.row);
    return rows;
}

// Falls back from the record's own name to its brand name and then to "Untitled", so the label is
// never empty.
QString nationalLabel(const NationalBrand& brand)
{
    if (!brand.name.isEmpty())
        return brand.name;
    return orUntitled(brand.brandName);
}

}  // namespace

namespace BrandingLibraryRules {

bool isFiltering(const QString& filter) { return !trimmedLibraryFilter(filter).isEmpty(); }

bool matches(const QString& filter, const QStringList& texts)
{
    const QString sought = trimmedLibraryFilter(filter);
    if (sought.isEmpty())
        return true;
    // The filter has to lie within a single text; words spread over two fields do not match
    // together.
    return std::ranges::any_of(texts, [&sought](const QString& text) { return text.contains(sought, Qt::CaseInsensitive); });
}

QList<Section> sections(const ProjectStore& store, const QString& filter)
{
    const QCollator collator = libraryCollator();
    QList<LibraryCandidate> agents;
    for (const AgentProfile& agent : store.agentProfiles()) {
        const QString title = orUntitled(agent.name);
        // The agent's name is left out of the subtitle when it repeats the title, ignoring case:
        // title "Jane Doe" with agent name "jane doe" leaves just the agent title. Teams and
        // brokerages below compare exactly, so a difference in case keeps their second name
        // visible.
        const QString agentName = collator.compare(agent.agentName, title) == 0 ? QString() : agent.agentName;
        agents.append({{agent.id, title, joinedLibraryParts({agentName, agent.agentTitle})},
                       title,
                       {title, agent.agentName, agent.agentTitle}});
    }
    QList<LibraryCandidate> teams;
    for (const TeamProfile& team : store.teamProfiles()) {
        const QString title = orUntitled(team.name);
        // A team without a name is shown as "Untitled" but sorted and searched by its team name.
        // With an empty name and team name "Harbor Group", the row sorts under H, and the filter
        // "untitled" does not find it.
        const QString key = !team.name.isEmpty() ? team.name : orUntitled(team.teamName);
        // A lookup without a result still yields a subtitle part. The brokerage text is only
        // shown: it is not among the texts the filter searches.
        const std::optional<BrokerageProfile> brokerage = store.brokerage(team.brokerageProfileID);
        const QString brokerageName = brokerage ? brokerage->brokerageName : QStringLiteral("no brokerage set");
        const QString teamName = team.teamName == title ? QString() : team.teamName;
        teams.append({{team.id, title, joinedLibraryParts({teamName, brokerageName})}, key, {key, team.teamName}});
    }
    QList<LibraryCandidate> brokerages;
    for (const BrokerageProfile& brokerage : store.brokerageProfiles()) {
        const QString title = orUntitled(brokerage.name);
        const QString subtitle = brokerage.brokerageName == title ? QString() : brokerage.brokerageName;
        brokerages.append({{brokerage.id, title, subtitle}, title, {title, brokerage.brokerageName}});
    }
    QList<LibraryCandidate> brands;
    for (const NationalBrand& brand : store.nationalBrands()) {
        const QString label = nationalLabel(brand);
        brands.append({{brand.id, label, brand.brandType}, label, {label, brand.brandType}});
    }
    QList<LibraryCandidate> bodies;
    for (const ComplianceBody& body : store.complianceBodies()) {
        const QString title = body.displayName();
        const QString kind = enumLabel(body.kind);
        // The metro area takes precedence over the state. The place is not searched either; a body
        // is found by its title or its kind.
        const QString place = body.jurisdiction.metro.isEmpty() ? body.jurisdiction.state : body.jurisdiction.metro;
        bodies.append({{body.id, title, joinedLibraryParts({kind, place})}, title, {title, kind}});
    }
    return {
        {Kind::agent, QStringLiteral("Agents"), sortedAndFiltered(std::move(agents), filter)},
        {Kind::team, QStringLiteral("Teams"), sortedAndFiltered(std::move(teams), filter)},
        {Kind::brokerage, QStringLiteral("Brokerages"), sortedAndFiltered(std::move(brokerages), filter)},
        {Kind::nationalBrand, QStringLiteral("National Brands"), sortedAndFiltered(std::move(brands), filter)},
        {Kind::complianceBody, QStringLiteral("Compliance & MLS"), sortedAndFiltered(std::move(bodies), filter)},
    };
}

bool sectionShown(const Section& section, const QString& filter)
{
    // Without a filter an empty section stays listed, so its header shows a count of 0.
    return !isFiltering(filter) || !section.rows.isEmpty();
}

bool rowsShown(bool expanded, const QString& filter) { return expanded || isFiltering(filter); }

QString headerAccessibleName(const QString& title, int count, bool expanded)
{
    // The plural ending is a separate argument: a count of 1 gives "1 item", while 0 gives "0
    // items".
    return QStringLiteral("%1, %2 item%3, %4")
        .arg(title)
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"))
        .arg(expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
}

// Saved flags are looked up by these strings. If one changes, the flag stored under the old key is
// no longer read and the section returns to expandedByDefault().
QString expansionKey(Kind kind)
{
    switch (kind) {
    case Kind::agent:
        return QStringLiteral("brandingExpandAgents");
    case Kind::team:
        return QStringLiteral("brandingExpandTeams");
    case Kind::brokerage:
        return QStringLiteral("brandingExpandBrokerages");
    case Kind::nationalBrand:
        return QStringLiteral("brandingExpandNational");
    case Kind::complianceBody:
        break;
    }
    return QStringLiteral("brandingExpandCompliance");
}

bool expandedByDefault(Kind kind)
{
    return kind == Kind::agent || kind == Kind::team || kind == Kind::brokerage;
}

// Teams, national brands and compliance bodies do not count here, so the placeholder can be on
// while the list has rows of those kinds.
bool showsEmptyState(const ProjectStore& store)
{
    return store.agentProfiles().isEmpty() && store.brokerageProfiles().isEmpty();
}

}  // namespace BrandingLibraryRules
