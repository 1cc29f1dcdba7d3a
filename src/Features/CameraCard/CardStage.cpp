/*
 * Turns the result of the comparison into the final stage, and a stage into its header line.
 */
#include "Features/CameraCard/CardStage.h"

CardStage CardStage::outcome(int compared, const QStringList& failures)
{
    if (failures.isEmpty())
        return {Kind::safe, compared, {}};
    // Trouble leaves verified at 0, so no count of good files stands beside the failures.
    return {Kind::trouble, 0, failures};
}

QString CardStage::headline() const
{
    switch (kind) {
    case Kind::curate:
        return {};
    case Kind::copying:
        return QStringLiteral("Copying into each listing's library — keep the card in.");
    case Kind::verifying:
        return QStringLiteral("Verifying every copy against the card, byte for byte…");
    case Kind::safe:
        return QString::number(verified) + QStringLiteral(" files verified in the library — SAFE TO FORMAT the card.");
    case Kind::trouble: {
        // Names at most three files: five failures give the count 5, the first three names and an
        // ellipsis.
        const QString named = failures.mid(0, 3).join(QStringLiteral(", ")) + (failures.size() > 3 ? QStringLiteral("…") : QString());
        return QString::number(failures.size()) + QStringLiteral(" copies did NOT verify — keep the card! (") + named + u')';
    }
    }
    return {};
}
