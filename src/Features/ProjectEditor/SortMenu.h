#pragma once

#include <QObject>

#include <functional>

class ListingEditor;
class QMenu;

// Fills the toolbar's Sort menu: the listing's current order named at the top, the AI
// walkthrough, file name and capture date both ways, and reversal. Each command reorders all
// media at once and names the order; none is an undo step. The date sort reads its dates on a
// worker and applies them to the listing as it is when they arrive. Main thread.
class SortMenu : public QObject {
    Q_OBJECT
public:
    SortMenu(QMenu& menu, ListingEditor& editor, std::function<void()> reorderWithAI, QObject* parent = nullptr);

    // Rebuilt as the menu opens, so the top line and the AI switch are current.
    void rebuild();

    void sortByName(bool ascending);
    void sortByDate(bool ascending);
    void reverse();

signals:
    // A date sort was applied.
    void dateSortApplied();

private:
    QMenu& m_menu;
    ListingEditor& m_editor;
    std::function<void()> m_reorderWithAI;
};
