#pragma once

#include <QList>
#include <QString>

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

}  // namespace ReferenceCard
