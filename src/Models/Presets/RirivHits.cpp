/*
 * Builds the ordered text hits of a film from the authored lines or, when all of them are blank,
 * from the listing's facts, and shortens such a list. compose appends the call to action last,
 * which is why capped preserves it by keeping the final entry.
 */
#include "Models/Presets/RirivHits.h"

#include <QSet>

#include <algorithm>

namespace RirivHits {

namespace {

constexpr qsizetype kMaxComposedHits = 7;

}  // namespace

QString callToAction() { return QStringLiteral("DM TO TOUR"); }

QStringList compose(const QStringList& authored, const QString& eyebrow, const QString& price,
                    const QString& statsLine, const QString& tagline, const QString& agentName)
{
    QStringList texts;
    for (const QString& text : authored)
        if (const QString trimmed = text.trimmed(); !trimmed.isEmpty())
            texts.append(trimmed);

    QStringList hits;
    if (!texts.isEmpty()) {
        if (const QString hook = eyebrow.trimmed(); !hook.isEmpty())
            hits.append(hook);
        else if (const QString byPrice = price.trimmed(); !byPrice.isEmpty())
            hits.append(byPrice);
        // The hook stays out of the comparison: a title equal to it still shows in the body.
        QSet<QString> seen;
        for (const QString& text : texts) {
            const QString folded = text.toLower();
            if (seen.contains(folded))
                continue;
            seen.insert(folded);
            hits.append(text);
        }
        // Leaves room for the call to action: a hook and eight texts make 9, are cut to 6, and end
        // as 7. The other branch needs no cut, as five facts plus one make 6.
        if (hits.size() >= kMaxComposedHits)
            hits.resize(kMaxComposedHits - 1);
    } else {
        for (const QString* fact : {&eyebrow, &price, &statsLine, &tagline, &agentName})
            if (const QString trimmed = fact->trimmed(); !trimmed.isEmpty())
                hits.append(trimmed);
    }
    hits.append(callToAction());
    return hits;
}

QStringList capped(const QStringList& hits, qint64 max)
{
    // Seven hits with a max of 4 become the first three and the last; a max of 1, 0 or less counts
    // as 2.
    const qint64 limit = std::max<qint64>(max, 2);
    if (hits.size() <= limit)
        return hits;
    QStringList out = hits.first(qsizetype(limit - 1));
    out.append(hits.last());
    return out;
}

}  // namespace RirivHits
