#pragma once

#include "Features/MediaGrid/GridLanes.h"

#include <QHash>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

// The row of filter chips: "Show", a chip per media type present with its count, "Imported" and
// "Created" once the listing holds created media, and a dot per colour label in use. It only
// narrows what the grid shows; the listing is never changed.
class GridFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit GridFilterBar(QWidget* parent = nullptr);

    // `counts` holds the whole listing's number of items of each type.
    void refresh(const FilterFacts& facts, const QHash<MediaType, int>& counts, const GridFilters& filters);

    // "Horiz photo (3)"
    static QString chipText(MediaType type, int count);
    static QString labelFilterName(ColorLabel label, bool active);

    QList<QToolButton*> buttons() const;

signals:
    void filtersChanged(const GridFilters& filters);

private:
    QToolButton* chip(const QString& text, bool active);

    QHBoxLayout* m_row;
    GridFilters m_filters;
};
