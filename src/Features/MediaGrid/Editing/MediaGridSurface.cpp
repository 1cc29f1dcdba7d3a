/*
 * Forwards each call of the editing side straight to the grid view, keeping no copy, so answers
 * are as current as the grid itself.
 */
#include "Features/MediaGrid/Editing/MediaGridSurface.h"

#include "Features/MediaGrid/MediaGridView.h"

GridInputs MediaGridSurface::inputs() const { return m_grid.inputs(); }
// Cursor positions index this list, so it has to be the full lane and not the filtered visibleIDs;
// otherwise targetTile would pick the wrong item while a filter is on.
QList<QUuid> MediaGridSurface::displayedIDs() const { return m_grid.laneIDs(); }
bool MediaGridSurface::displayIsVirtual() const { return m_grid.displayIsVirtual(); }
QList<QUuid> MediaGridSurface::visibleIDs() const { return m_grid.visibleIDs(); }
QSet<QUuid> MediaGridSurface::selection() const { return m_grid.selection(); }
void MediaGridSurface::setSelection(const QSet<QUuid>& ids) { m_grid.setSelection(ids); }
std::optional<int> MediaGridSurface::cursorIndex() const { return m_grid.cursorIndex(); }
void MediaGridSurface::clearSelection() { m_grid.clearSelection(); }
void MediaGridSurface::moveCursor(int by, bool extend) { m_grid.moveCursor(by, extend); }
void MediaGridSurface::openCursorDetail() { m_grid.openCursorDetail(); }
int MediaGridSurface::columnCount() const { return m_grid.columnCount(); }
void MediaGridSurface::applyManualZone(const QString& letter, const QList<QUuid>& ids) { m_grid.applyManualZone(letter, ids); }
// Passes the request on to the grid; no trim window is created here.
void MediaGridSurface::openTrim(const QUuid& id) { m_grid.requestTrim(id); }
bool MediaGridSurface::tagCaptureArmed() const { return m_grid.tagCaptureArmed(); }
void MediaGridSurface::setTagCaptureArmed(bool armed) { m_grid.setTagCaptureArmed(armed); }
