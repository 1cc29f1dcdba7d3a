#pragma once

#include "Features/ProjectLibrary/ListingRow.h"

#include <QBasicTimer>
#include <QList>
#include <QListView>
#include <QUrl>
#include <QUuid>

#include <optional>

class DropHighlight;
class ListingListModel;
class ListingRowDelegate;
class ProjectStore;
struct Project;

// The list of every listing of the store, in the store's order, one row each (ListingListModel
// under ListingRowDelegate). It follows the store as listings come, go, change and finish
// copying, one row at a time; dragging a row moves the listing in the store; a drag of files
// from outside marks the list and hands their URLs on. While the store holds no listing a
// placeholder says how to begin. Main thread.
class ListingList : public QListView {
    Q_OBJECT
public:
    explicit ListingList(ProjectStore& store, QWidget* parent = nullptr);

    // The window's selection; setting it announces nothing.
    const std::optional<QUuid>& selectedListing() const { return m_selected; }
    void setSelectedListing(const std::optional<QUuid>& id);

    ListingListModel* listings() const { return m_model; }
    int count() const;
    int currentRow() const;
    void setCurrentRow(int row);
    QRect rowRect(int row) const;
    std::optional<ListingRow> rowAt(int index) const;
    std::optional<ListingRow> rowOf(const QUuid& id) const;
    bool isDropTargeted() const;
    QWidget* placeholder() const { return m_placeholder; }
    // What the placeholder says below its title.
    static QString placeholderText();

signals:
    // The user picked a listing by clicking or with the keys.
    void selectionPicked(const std::optional<QUuid>& id);
    void urlsDropped(const QList<QUrl>& urls);
    void menuRequested(const Project& project, const QPoint& globalPosition);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void followRows();
    void applySelection();
    void placePlaceholder();
    // Where a row dropped at this point goes, as a position before the move.
    int destinationAt(const QPoint& point) const;

    ProjectStore& m_store;
    ListingListModel* m_model;
    ListingRowDelegate* m_delegate;
    std::optional<QUuid> m_selected;
    bool m_applyingSelection = false;
    DropHighlight* m_highlight;
    QWidget* m_placeholder;
    QBasicTimer m_spinnerTimer;
};
