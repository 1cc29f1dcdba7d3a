#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QUuid>

#include <optional>

// The grid's selection, the anchor of Shift ranges and the keyboard cursor. Anchor and cursor
// are positions in the grid's whole list; `visible` holds the ids the filters leave on screen.
// Clicks, ranges, marquees and cursor moves never leave a hidden id selected, so nothing the
// user cannot see is ever acted on.
class GridSelection {
public:
    struct Modifiers {
        bool command = false;  // Ctrl on this platform
        bool shift = false;
    };

    const QSet<QUuid>& ids() const { return m_ids; }
    std::optional<int> anchor() const { return m_anchor; }
    std::optional<int> cursor() const { return m_cursor; }
    void setIDs(const QSet<QUuid>& ids) { m_ids = ids; }
    void setAnchor(std::optional<int> anchor) { m_anchor = anchor; }
    void setCursor(std::optional<int> cursor) { m_cursor = cursor; }

    // A click on the tile at `index`: Command toggles, Shift adds the range from the anchor,
    // anything else selects the tile alone.
    void click(int index, const QUuid& id, Modifiers modifiers, const QList<QUuid>& lane, const QSet<QUuid>& visible);
    // Moves the cursor by `delta`, clamped to the list; answers the new position, none when the
    // list is empty.
    std::optional<int> moveCursor(int delta, bool extend, const QList<QUuid>& lane, const QSet<QUuid>& visible);
    // A marquee drag moved: the selection becomes exactly the tiles it touches.
    void marqueeChanged(const QRectF& rect, const QHash<QUuid, QRectF>& frames);
    // The marquee was let go: cursor and anchor go to the first selected item of the list.
    void marqueeEnded(const QList<QUuid>& lane);
    void clear();
    // The list changed: ids that left it are dropped, positions lowered into it.
    void reconcile(const QList<QUuid>& lane);
    // The item whose detail Space opens: the cursor's, else the first selected one.
    std::optional<QUuid> detailTarget(const QList<QUuid>& lane) const;
    // The selected ids in list order.
    QList<QUuid> inOrder(const QList<QUuid>& lane) const;

    // The ids whose frame intersects the rectangle.
    static QSet<QUuid> marqueeSelection(const QRectF& rect, const QHash<QUuid, QRectF>& frames);
    // The rectangle a drag spans, whichever way it went.
    static QRectF spanned(const QPointF& start, const QPointF& current);

    bool operator==(const GridSelection&) const = default;

private:
    QSet<QUuid> m_ids;
    std::optional<int> m_anchor;
    std::optional<int> m_cursor;
};
