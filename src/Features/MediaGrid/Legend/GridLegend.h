#pragma once

#include "Features/Shared/GridMode.h"

#include <QList>
#include <QWidget>

class Defaults;
class LegendBadgeView;
class LegendChipView;
class LegendToggle;
class MediaGridView;
class QHBoxLayout;
class QScrollArea;

// The strip at a grid's foot that explains, on demand, the keys the grid answers in its mode
// and the badges drawn on its tiles. At most one of its two panels is open. Whether the keys are
// open is remembered for every grid (open at first); the badges start closed with each grid.
class GridLegend : public QWidget {
    Q_OBJECT
public:
    GridLegend(GridMode mode, bool aiTagging, Defaults& defaults, QWidget* parent = nullptr);

    // Puts a legend into the grid's legend row, following the grid's mode and the listing's lanes
    // each time the grid refreshes.
    static GridLegend* attach(MediaGridView& grid, Defaults& defaults);

    // Rebuilds the keys when the mode or the walkthrough keys changed, and shows the panel the
    // stored flag opens now.
    void setMode(GridMode mode, bool aiTagging);

    bool keysOpen() const;
    bool badgesOpen() const;
    LegendToggle* keysToggle() const { return m_keysToggle; }
    LegendToggle* badgesToggle() const { return m_badgesToggle; }
    QWidget* keysPanel() const;
    QWidget* badgesPanel() const;
    // The chips of the keys panel and the items of the badges panel, in order.
    QList<LegendChipView*> chipViews() const { return m_chips; }
    QList<LegendBadgeView*> badgeViews() const { return m_badges; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggleKeys();
    void toggleBadges();
    void rebuildChips();
    void refresh();

    Defaults& m_defaults;
    GridMode m_mode;
    bool m_aiTagging;
    bool m_badgesOpen = false;
    LegendToggle* m_keysToggle;
    LegendToggle* m_badgesToggle;
    QScrollArea* m_keysPanel;
    QScrollArea* m_badgesPanel;
    QHBoxLayout* m_chipRow;
    QList<LegendChipView*> m_chips;
    QList<LegendBadgeView*> m_badges;
};
