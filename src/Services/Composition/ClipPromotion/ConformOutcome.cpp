/*
 * Turns the counts of a conform into one line of text, with a segment for each kind of result that
 * occurred.
 */
#include "Services/Composition/ClipPromotion/ConformOutcome.h"

#include "Services/Composition/ClipPromotion/OutcomeText.h"

#include <QStringList>

namespace ClipPromoter {

QString ConformOutcome::summary() const
{
    // `shelved` and `baked` are not tested, since they are worded only as part of the conformed
    // segment below.
    if (conformed < 1 && missing < 1 && bakeFailed < 1 && alreadyConformed < 1)
        return QStringLiteral("No clips to bring in — set up and render clips first.");
    QStringList parts;
    if (conformed >= 1) {
        QString brought = QStringLiteral("Brought %1 clip%2 into the cut").arg(conformed).arg(plural(conformed));
        if (baked >= 1)
            brought += QStringLiteral(" (%1 baked from Zivado Veziva, free)").arg(baked);
        parts.append(brought);
        // Stands beside the brought clips even at 0, so the line shows when no further still was
        // shelved.
        parts.append(QStringLiteral("%1 still%2 moved to the shelf").arg(shelved).arg(plural(shelved)));
    }
    if (alreadyConformed > 0)
        parts.append(QStringLiteral("%1 already in the cut").arg(alreadyConformed));
    if (missing > 0)
        parts.append(QStringLiteral("%1 AI clip%2 not rendered yet (Fabricate Clips ▸ Fabricate All)")
                         .arg(missing)
                         .arg(plural(missing)));
    if (bakeFailed > 0)
        parts.append(QStringLiteral("%1 Studio bake%2 failed").arg(bakeFailed).arg(plural(bakeFailed)));
    // Segments for zero counts were never added, so no separator stands without text on both
    // sides.
    return parts.join(QStringLiteral(" · "));
}

}  // namespace ClipPromoter
