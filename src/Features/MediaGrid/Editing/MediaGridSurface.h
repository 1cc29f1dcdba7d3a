/*
 * Adapts the real grid view to the GridSurface interface, so that key handling and the selection
 * bar can work without depending on the view class.
 */
#pragma once

#include "Features/MediaGrid/Editing/GridSurface.h"

class MediaGridView;

// The editing side's view of a real media grid.
class MediaGridSurface : public GridSurface {
public:
    explicit MediaGridSurface(MediaGridView& grid) : m_grid(grid) {}

    GridInputs inputs() const override;
    QList<QUuid> displayedIDs() const override;
    bool displayIsVirtual() const override;
    QList<QUuid> visibleIDs() const override;
    QSet<QUuid> selection() const override;
    void setSelection(const QSet<QUuid>& ids) override;
    std::optional<int> cursorIndex() const override;
    void clearSelection() override;
    void moveCursor(int by, bool extend) override;
    void openCursorDetail() override;
    int columnCount() const override;
    void applyManualZone(const QString& letter, const QList<QUuid>& ids) override;
    void openTrim(const QUuid& id) override;
    bool tagCaptureArmed() const override;
    void setTagCaptureArmed(bool armed) override;

private:
    // Held by reference and not owned: the grid must outlive this object, which holds when
    // GridEditing keeps it, as the grid owns GridEditing.
    MediaGridView& m_grid;
};
