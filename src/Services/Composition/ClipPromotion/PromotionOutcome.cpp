/*
 * Turns an outcome's counts into one report line: the promoted count is shown even at zero, the
 * other segments only when there is something to tell.
 */
#include "Services/Composition/ClipPromotion/PromotionOutcome.h"

#include "Services/Composition/ClipPromotion/DisclosureNote.h"
#include "Services/Composition/ClipPromotion/OutcomeText.h"

#include <QStringList>

namespace ClipPromoter {

QString Outcome::summary() const
{
    // One clip promoted and two carried along read "Promoted 1 clip · 2 video clips carried
    // along".
    QStringList parts{QStringLiteral("Promoted %1 clip%2").arg(promoted).arg(plural(promoted))};
    if (carriedVideos > 0)
        parts.append(QStringLiteral("%1 video clip%2 carried along").arg(carriedVideos).arg(plural(carriedVideos)));
    if (missing > 0)
        parts.append(QStringLiteral("%1 not rendered yet (run Fabricate All first)").arg(missing));
    if (skippedStudio > 0)
        parts.append(QStringLiteral("%1 Zivado Veziva shot%2 render live — not promotable")
                         .arg(skippedStudio)
                         .arg(plural(skippedStudio)));
    if (noteFailed)
        parts.append(DisclosureNote::failureText());
    return parts.join(QStringLiteral(" · "));
}

}  // namespace ClipPromoter
