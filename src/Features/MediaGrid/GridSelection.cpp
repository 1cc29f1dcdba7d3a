/*
 * Turns clicks, cursor moves and marquee drags into a set of selected ids plus two list positions,
 * the anchor and the cursor. The ids survive a reorder of the list but the positions do not follow
 * their items, so reconcile() has to run when the list changes. The class keeps no list of its
 * own: callers pass the current one, and the visible ids where they matter, with each call.
 */
#include "Features/MediaGrid/GridSelection.h"

#include <algorithm>
#include <cmath>

namespace {

bool inside(int index, const QList<QUuid>& lane) { return index >= 0 && index < lane.size(); }

// Both ends are included and may come in either order. They must be valid positions in the lane,
// which the callers check first.
QSet<QUuid> range(int from, int to, const QList<QUuid>& lane, const QSet<QUuid>& visible)
{
    QSet<QUuid> ids;
    for (int at = std::min(from, to); at <= std::max(from, to); ++at)
        if (visible.contains(lane[at]))
            ids.insert(lane[at]);
    return ids;
}

}  // namespace

void GridSelection::click(int index, const QUuid& id, Modifiers modifiers, const QList<QUuid>& lane,
                          const QSet<QUuid>& visible)
{
    int anchor = index;
    if (modifiers.command) {
        if (m_ids.contains(id))
            m_ids.remove(id);
        else
            m_ids.insert(id);
    } else if (modifiers.shift && m_anchor && inside(*m_anchor, lane) && inside(index, lane)) {
        // Shift adds to what is selected and leaves the anchor in place, so a second Shift click
        // measures from the same tile.
        m_ids.unite(range(*m_anchor, index, lane, visible));
        anchor = *m_anchor;
    } else {
        m_ids = {id};
    }
    m_ids.intersect(visible);
    m_anchor = anchor;
    m_cursor = index;
}

std::optional<int> GridSelection::moveCursor(int delta, bool extend, const QList<QUuid>& lane,
                                             const QSet<QUuid>& visible)
{
    if (lane.isEmpty())
        return std::nullopt;
    const int start = m_cursor.value_or(m_anchor.value_or(0));
    const int last = int(lane.size()) - 1;
    const int position = std::clamp(start + delta, 0, last);
    m_cursor = position;
    if (extend) {
        const int anchor = m_anchor && *m_anchor >= 0 && *m_anchor <= last ? *m_anchor : position;
        m_anchor = anchor;
        // Unlike a Shift click, this replaces the selection, so moving back shrinks it: with the
        // anchor at 2 and the cursor going from 5 to 4, the range 2 to 4 is left.
        m_ids = range(anchor, position, lane, visible);
    } else {
        m_anchor = position;
        // The cursor may rest on a hidden tile, but what nobody can see is never selected.
        m_ids = visible.contains(lane[position]) ? QSet<QUuid>{lane[position]} : QSet<QUuid>();
    }
    return position;
}

void GridSelection::marqueeChanged(const QRectF& rect, const QHash<QUuid, QRectF>& frames)
{
    m_ids = marqueeSelection(rect, frames);
}

void GridSelection::marqueeEnded(const QList<QUuid>& lane)
{
    std::optional<int> first;
    for (int at = 0; at < lane.size() && !first; ++at)
        if (m_ids.contains(lane[at]))
            first = at;
    m_cursor = first;
    m_anchor = first;
}

void GridSelection::clear()
{
    m_ids.clear();
    m_anchor.reset();
    m_cursor.reset();
}

// Positions past the end drop to the last item: with the cursor at 9 and a list cut to 4 items, it
// lands on 3.
void GridSelection::reconcile(const QList<QUuid>& lane)
{
    const QSet<QUuid> listed(lane.begin(), lane.end());
    m_ids.intersect(listed);
    if (lane.isEmpty()) {
        m_anchor.reset();
        m_cursor.reset();
        return;
    }
    const int last = int(lane.size()) - 1;
    if (m_anchor)
        m_anchor = std::min(*m_anchor, last);
    if (m_cursor)
        m_cursor = std::min(*m_cursor, last);
}

std::optional<QUuid> GridSelection::detailTarget(const QList<QUuid>& lane) const
{
    // A cursor outside the list answers none; the selected ids are searched only when there is no
    // cursor at all.
    if (m_cursor)
        return inside(*m_cursor, lane) ? std::optional<QUuid>(lane[*m_cursor]) : std::nullopt;
    for (const QUuid& id : lane)
        if (m_ids.contains(id))
            return id;
    return std::nullopt;
}

QList<QUuid> GridSelection::inOrder(const QList<QUuid>& lane) const
{
    QList<QUuid> ordered;
    for (const QUuid& id : lane)
        if (m_ids.contains(id))
            ordered.append(id);
    return ordered;
}

QSet<QUuid> GridSelection::marqueeSelection(const QRectF& rect, const QHash<QUuid, QRectF>& frames)
{
    QSet<QUuid> hit;
    // intersects() needs a shared area, so a tile that only meets the rectangle's edge is not hit.
    for (auto it = frames.cbegin(); it != frames.cend(); ++it)
        if (it.value().intersects(rect))
            hit.insert(it.key());
    return hit;
}

QRectF GridSelection::spanned(const QPointF& start, const QPointF& current)
{
    // A drag from (50, 80) to (20, 100) gives the corner (20, 80) and the size 30 by 20. QRectF
    // would otherwise hold a negative width.
    return QRectF(std::min(start.x(), current.x()), std::min(start.y(), current.y()), std::abs(current.x() - start.x()),
                  std::abs(current.y() - start.y()));
}
