#include "Models/Listing/ReferenceCard.h"

#include <limits>

namespace ReferenceCard {

const QList<CodeEntry>& zones()
{
    static const QList<CodeEntry> table = {
        {QStringLiteral("E"), QStringLiteral("Exterior, ground")},
        {QStringLiteral("D"), QStringLiteral("Drone")},
        {QStringLiteral("A"), QStringLiteral("Approach & entry")},
        {QStringLiteral("L"), QStringLiteral("Living & dining")},
        {QStringLiteral("K"), QStringLiteral("Kitchen")},
        {QStringLiteral("P"), QStringLiteral("Primary suite")},
        {QStringLiteral("S"), QStringLiteral("Secondary spaces")},
        {QStringLiteral("F"), QStringLiteral("Features")},
        {QStringLiteral("O"), QStringLiteral("Outdoor")},
        {QStringLiteral("N"), QStringLiteral("Neighborhood")},
        {QStringLiteral("X"), QStringLiteral("Exit")},
    };
    return table;
}

const QList<CodeEntry>& variantZones()
{
    static const QList<CodeEntry> table = {
        {QStringLiteral("T"), QStringLiteral("Twilight · luxury")},
        {QStringLiteral("M"), QStringLiteral("Material pass · luxury")},
        {QStringLiteral("G"), QStringLiteral("Gate & road · ranch")},
        {QStringLiteral("W"), QStringLiteral("Water & land · ranch")},
        {QStringLiteral("B"), QStringLiteral("Barns & improvements · ranch")},
        {QStringLiteral("V"), QStringLiteral("Views & ground · land")},
        {QStringLiteral("I"), QStringLiteral("Lifestyle inserts · STR")},
        {QStringLiteral("C"), QStringLiteral("Interior · commercial")},
        {QStringLiteral("R"), QStringLiteral("Agent on camera")},
    };
    return table;
}

const QList<CodeEntry>& subCodes()
{
    static const QList<CodeEntry> table = {
        {QStringLiteral("PB"), QStringLiteral("Primary bath")},
        {QStringLiteral("PC"), QStringLiteral("Primary closet · luxury")},
        {QStringLiteral("LD"), QStringLiteral("Dining")},
        {QStringLiteral("RI"), QStringLiteral("On-camera intro · agent")},
        {QStringLiteral("RO"), QStringLiteral("On-camera outro · agent")},
        {QStringLiteral("RT"), QStringLiteral("On-camera tour segment · agent")},
    };
    return table;
}

const QStringList& zoneOrder()
{
    static const QStringList order = [] {
        QStringList out;
        for (const auto* table : {&zones(), &variantZones()})
            for (const CodeEntry& entry : *table)
                out.append(entry.code);
        return out;
    }();
    return order;
}

qint64 zoneRank(const std::optional<QString>& zone)
{
    if (!zone)
        return std::numeric_limits<qint64>::max();
    const qsizetype at = zoneOrder().indexOf(*zone);
    return at >= 0 ? qint64(at) : std::numeric_limits<qint64>::max() - 1;
}

}  // namespace ReferenceCard
