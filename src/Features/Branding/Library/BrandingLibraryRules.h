#pragma once

#include <QList>
#include <QString>
#include <QUuid>

class ProjectStore;

// What the Branding sidebar shows for the store's records and a filter text: five sections in a
// fixed order, each sorted (localized, case-insensitive, stable), filtered and titled. Plain
// data, rebuilt on every change. Main thread, as the store.
namespace BrandingLibraryRules {

enum class Kind { agent, team, brokerage, nationalBrand, complianceBody };

struct Row {
    QUuid id;
    QString title;
    QString subtitle;  // empty: no second line
    bool operator==(const Row&) const = default;
};

struct Section {
    Kind kind;
    QString title;
    QList<Row> rows;  // sorted and already filtered
};

// True when the filter, trimmed of spaces and tabs (not line breaks), is not empty.
bool isFiltering(const QString& filter);
// An empty trimmed filter matches everything; else any text containing it, ignoring case.
bool matches(const QString& filter, const QStringList& texts);
// Agents, Teams, Brokerages, National Brands, "Compliance & MLS", each with its matching rows.
QList<Section> sections(const ProjectStore& store, const QString& filter);
// A section is left out while filtering finds nothing in it; its rows show when it is expanded
// or while filtering.
bool sectionShown(const Section& section, const QString& filter);
bool rowsShown(bool expanded, const QString& filter);
// "Agents, 2 items, expanded".
QString headerAccessibleName(const QString& title, int count, bool expanded);
// The user-defaults key and its default for the section of a kind.
QString expansionKey(Kind kind);
bool expandedByDefault(Kind kind);
// The placeholder shows while the store holds no agent and no brokerage.
bool showsEmptyState(const ProjectStore& store);

}  // namespace BrandingLibraryRules
