#pragma once

#include "Features/Shared/GridMode.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// What the editing side needs of one media grid: its mode, what it lists and shows, and its
// selection and cursor. Positions are indices into the full displayed list, never into the
// visible tiles. Implemented over the grid view; tests implement it over a plain listing.
class GridSurface {
public:
    virtual ~GridSurface() = default;

    virtual GridInputs inputs() const = 0;
    // Every item the grid lists, in displayed order.
    virtual QList<QUuid> displayedIDs() const = 0;
    // Whether the list shows another order than the master one (sorted or in sections).
    virtual bool displayIsVirtual() const = 0;
    // The listed items that pass the filters.
    virtual QList<QUuid> visibleIDs() const = 0;
    virtual QSet<QUuid> selection() const = 0;
    virtual void setSelection(const QSet<QUuid>& ids) = 0;
    virtual std::optional<int> cursorIndex() const = 0;
    // Empties the selection; the anchor and the cursor go too.
    virtual void clearSelection() = 0;
    // Steps the cursor (clamped to the list) and scrolls its tile into the middle of the view;
    // with `extend` the selection runs from the anchor, else it is the cursor's tile alone.
    virtual void moveCursor(int by, bool extend) = 0;
    // The media viewer of the target tile.
    virtual void openCursorDetail() = 0;
    // How many tile columns are laid out now.
    virtual int columnCount() const = 0;
    // Tags the items with a zone letter by hand.
    virtual void applyManualZone(const QString& letter, const QList<QUuid>& ids) = 0;
    // Opens the trim window for a clip.
    virtual void openTrim(const QUuid& id) = 0;
    // "t" was pressed: the next plain key is read as a zone letter.
    virtual bool tagCaptureArmed() const = 0;
    virtual void setTagCaptureArmed(bool armed) = 0;

    // The tile a plain key acts on: the cursor's tile (none when the cursor lies outside the
    // list), else the first listed item that is selected.
    std::optional<QUuid> targetTile() const
    {
        const QList<QUuid> listed = displayedIDs();
        if (const std::optional<int> cursor = cursorIndex()) {
            if (*cursor < 0 || *cursor >= listed.size())
                return std::nullopt;
            return listed[*cursor];
        }
        const QSet<QUuid> selected = selection();
        for (const QUuid& id : listed)
            if (selected.contains(id))
                return id;
        return std::nullopt;
    }
};
