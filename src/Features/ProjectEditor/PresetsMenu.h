#pragma once

#include <QObject>

class ListingEditor;
class QMenu;

// Fills the toolbar's Presets menu from the store: each saved preset applies itself to the open
// listing, "Use for New Listings" chooses the preset new listings start from, and "Save Current
// as Preset…" asks the editor for the name sheet. Rebuilt as it opens and whenever the store's
// presets or default change (one turn later, so a choice never clears the menu under its own
// action). Main thread.
class PresetsMenu : public QObject {
    Q_OBJECT
public:
    PresetsMenu(QMenu& menu, ListingEditor& editor, QObject* parent = nullptr);

    void rebuild();

private:
    QMenu& m_menu;
    ListingEditor& m_editor;
};
