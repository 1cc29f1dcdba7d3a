/*
 * Builds the list of keys a grid's legend shows, from the mode and the AI tagging flag alone.
 * Groups are appended in the order they are read on screen, so moving a block moves its chips.
 * Digits are counted along the key map's lists, not stored there.
 */
#include "Features/MediaGrid/Legend/LegendKeys.h"

#include "Features/MediaGrid/Editing/GridKeyMap.h"
#include "Features/MediaGrid/TileCaptions.h"

namespace LegendKeys {

namespace {

LegendChip labelled(const QString& key, const QString& label)
{
    return {key, std::nullopt, std::nullopt, label, key + QLatin1Char(' ') + label};
}

}  // namespace

QList<LegendChip> chips(GridMode mode, bool aiTagging)
{
    const bool room = mode == GridMode::footageRoom;
    const bool laneKeys = !room && (mode == GridMode::curation || mode == GridMode::clipFactory);
    QList<LegendChip> out;
    if (mode == GridMode::inventory || room) {
        // The first label takes 6 and each later one the next digit, so the order of labelKeys
        // decides which digit stands by which colour.
        int key = 6;
        for (ColorLabel colour : GridKeyMap::labelKeys) {
            const QString text = QString::number(key++);
            const QString name = enumLabel(colour);
            out.append({text, std::nullopt, colour, name, text + QLatin1Char(' ') + name});
        }
    }
    // Depends on the flag alone, so these keys can follow the colour labels in one legend. The
    // moves count from 1 and show a glyph instead of a label; their name is only in the spoken
    // text.
    if (aiTagging) {
        int key = 1;
        for (BRollMove move : GridKeyMap::moveKeys) {
            const QString text = QString::number(key++);
            out.append({text, TileCaptions::bRollGlyph(move), std::nullopt, std::nullopt,
                        text + QLatin1Char(' ') + enumLabel(move)});
        }
        out.append(labelled(QStringLiteral("P"), QStringLiteral("Pair")));
        out.append(labelled(QStringLiteral("U"), QStringLiteral("Unpair")));
        out.append(labelled(QStringLiteral("0"), QStringLiteral("Auto")));
    }
    if (room) {
        out.append(labelled(QStringLiteral("⏎"), QStringLiteral("Add")));
        out.append(labelled(QStringLiteral("⌫"), QStringLiteral("Out")));
    }
    if (laneKeys) {
        out.append(labelled(QStringLiteral("I"), QStringLiteral("In")));
        out.append(labelled(QStringLiteral("X"), QStringLiteral("Out")));
    } else {
        // A footage room gets Tag but not Cull, since there the same ⌫ already stands as Out.
        out.append(labelled(QStringLiteral("T"), QStringLiteral("Tag")));
        if (mode == GridMode::inventory)
            out.append(labelled(QStringLiteral("⌫"), QStringLiteral("Cull")));
    }
    out.append(labelled(QStringLiteral("⇥"), QStringLiteral("Next")));
    out.append(labelled(QStringLiteral("␣"), QStringLiteral("Preview")));
    return out;
}

}  // namespace LegendKeys
