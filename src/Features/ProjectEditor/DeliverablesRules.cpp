/*
 * Pure functions that choose the output rows for the lane being edited and word their texts,
 * holding no state of their own.
 */
#include "Features/ProjectEditor/DeliverablesRules.h"

#include <algorithm>

namespace DeliverablesRules {

bool shown(GridTab tab)
{
    return tab == GridTab::horizontal || tab == GridTab::vertical || tab == GridTab::ririv;
}

QList<Output> ofLane(const QList<Output>& outputs, RenderFormat editingFormat)
{
    const RenderFormatLane lane = laneOf(editingFormat);
    QList<Output> out;
    for (const Output& output : outputs) {
        const RenderFormatLane own = laneOf(output.format);
        // The extra case works one way: editing the ririv lane lists ririv and ping outputs, while
        // editing the ping lane lists ping outputs alone.
        if (own == lane || (lane == RenderFormatLane::ririv && own == RenderFormatLane::ping))
            out.append(output);
    }
    return out;
}

QString subtitle(const Output& output)
{
    // Matched by id, so renaming an output keeps its fixed subtitle.
    if (output.id == u"youtube")
        return QStringLiteral("YouTube \u00B7 website \u00B7 social");
    if (output.id == u"mls")
        return QStringLiteral("MLS \u00B7 IDX feeds");
    return output.detail;
}

QString count(const QList<Output>& lane)
{
    // An empty lane reads "0 of 0 on".
    const auto on = std::ranges::count(lane, true, &Output::enabled);
    return QStringLiteral("%1 of %2 on").arg(on).arg(lane.size());
}

QString switchName(const Output& output) { return QStringLiteral("Enable %1 export").arg(output.name); }

}  // namespace DeliverablesRules
