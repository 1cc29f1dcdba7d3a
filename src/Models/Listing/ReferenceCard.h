#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The shot-code vocabulary of the printable reference card: the zones a shoot walks through,
// the variant zones of special property types, and the sub-codes that refine a zone.
namespace ReferenceCard {

struct CodeEntry {
    QString code;
    QString meaning;

    bool operator==(const CodeEntry&) const = default;
};

// E, D, A, L, K, P, S, F, O, N, X, in walking order.
const QList<CodeEntry>& zones();
// T, M, G, W, B, V, I, C, R.
const QList<CodeEntry>& variantZones();
// PB, PC, LD, RI, RO, RT; each begins with the letter of the zone it refines.
const QList<CodeEntry>& subCodes();

// The master zone order: the zones, then the variant zones.
const QStringList& zoneOrder();
// The position of a zone in the master zone order (0 for "E" … 19 for "R"); unknown zones sort
// after every known one, and no zone after everything.
qint64 zoneRank(const std::optional<QString>& zone);

}  // namespace ReferenceCard
