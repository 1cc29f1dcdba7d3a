#pragma once

#include "Features/Shared/GridTab.h"

#include <QHash>
#include <QWidget>

class EditorState;
class GridTabButton;
class QHBoxLayout;
struct Project;

// The row of grid tabs over the editor's content: Inventory, then the movable tabs in the user's
// order, each cut tab with its count. A click chooses a tab; dragging a tab over another moves
// it there, and a drop on any tab keeps the order.
class GridTabBar : public QWidget {
    Q_OBJECT
public:
    explicit GridTabBar(EditorState& state, QWidget* parent = nullptr);

    // Shows the state's order and choice and the listing's counts.
    void refresh(const Project& project);
    GridTabButton* button(GridTab tab) const { return m_buttons.value(tab); }
    // The tabs in the order they are laid out.
    QList<GridTab> shownOrder() const;

signals:
    // The bar changed the state; whoever owns it redraws.
    void stateChanged();

private:
    void relayout();

    EditorState& m_state;
    QHBoxLayout* m_row;
    QHash<GridTab, GridTabButton*> m_buttons;
};
