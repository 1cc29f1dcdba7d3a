/*
 * Gathers a film's caption texts and parts the closing one from the rest. A list carried by the
 * job wins over composing one, and split then works on whichever list it is handed.
 */
#include "Services/Composition/Ririv/RirivHitList.h"

#include "Models/Presets/RirivHits.h"

namespace RirivHitList {

QStringList captionHits(const RenderJob& job)
{
    if (job.ririvHits) {
        QStringList hits;
        for (const QString& text : *job.ririvHits)
            if (const QString trimmed = text.trimmed(); !trimmed.isEmpty())
                hits.append(trimmed);
        return hits;
    }
    QStringList authored;
    for (const RenderJob::Photo& photo : job.photos)
        if (photo.overlayText)
            authored.append(*photo.overlayText);
    const QString agentName = job.agents.isEmpty() ? QString() : job.agents.front().name;
    return RirivHits::compose(authored, job.eyebrow, job.price, job.statsLine, job.tagline, agentName);
}

Split split(const QStringList& texts, qint64 maxHits)
{
    Split parts;
    parts.hits = RirivHits::capped(texts, maxHits);
    // takeLast needs a non-empty list, so with no hits callToAction stays unset. If the capped
    // list is A, B, C, hits become A, B and the call to action is C.
    if (!parts.hits.isEmpty())
        parts.callToAction = parts.hits.takeLast();
    return parts;
}

}  // namespace RirivHitList
