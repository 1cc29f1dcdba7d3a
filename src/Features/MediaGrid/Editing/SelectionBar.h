#pragma once

#include "Models/Listing/RenderFormat.h"

#include <QWidget>

#include <functional>

class AutoPickBest;
class GridBulkEdits;
class GridListing;
class GridSurface;
class QLabel;
class QPushButton;

// The bar over the tiles while anything is selected: how many, and what can be done to them in
// this grid: for one selected clip its automatic in-point ("AI Cut") and its trim window, the
// mode's removal, deleting from the listing, and "Done". Every removal and "Done" empty the
// selection, and the bar goes with it.
class SelectionBar : public QWidget {
    Q_OBJECT
public:
    SelectionBar(GridListing& listing, GridSurface& surface, GridBulkEdits& edits, AutoPickBest& autoPick,
                 std::function<RenderFormat()> editingFormat, QWidget* parent = nullptr);

    // In line with the selection and the listing now; hidden while nothing is selected.
    void refresh();
    QString countText() const;

signals:
    // The selection changed through the bar.
    void selectionCleared();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QUuid> singleClip() const;
    QPushButton* addButton(const QString& text, const QString& symbol = {});
    void afterClearing();

    GridListing& m_listing;
    GridSurface& m_surface;
    GridBulkEdits& m_edits;
    AutoPickBest& m_autoPick;
    std::function<RenderFormat()> m_editingFormat;
    QLabel* m_count;
    QPushButton* m_aiCut;
    QPushButton* m_trim;
    QPushButton* m_removeFromCut;
    QPushButton* m_remove;
    QPushButton* m_delete;
    QPushButton* m_done;
};
