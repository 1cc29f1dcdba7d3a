#pragma once

#include "Features/Branding/Library/BrandingLibraryRules.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class ProjectStore;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The Branding side of the main sidebar: the store's agents, teams, brokerages, national brands
// and compliance bodies in five collapsible sections under a filter field, with row menus, a
// "New" menu and the roster, discovery and built-in library sheets. The host owns the selection:
// setSelectedProfile() shows it, selectionChanged() reports every change the view makes, and
// every record the view or one of its sheets creates becomes the selection. Nothing asks for
// confirmation. Section flags persist in the store's defaults. Main thread.
class BrandingLibraryView : public QWidget {
    Q_OBJECT
public:
    explicit BrandingLibraryView(ProjectStore& store, QWidget* parent = nullptr);

    std::optional<QUuid> selectedProfile() const { return m_selected; }
    void setSelectedProfile(const std::optional<QUuid>& id);

    QLineEdit* filterField() const { return m_filter; }
    QToolButton* clearFilterButton() const { return m_clear; }
    QToolButton* rosterButton() const { return m_roster; }
    QToolButton* newButton() const { return m_new; }
    QMenu* newMenu() const { return m_newMenu; }
    QTreeWidget* list() const { return m_list; }
    QWidget* emptyState() const { return m_empty; }
    // The header button of a section ("Agents", …); null while the filter leaves the section out.
    QToolButton* sectionHeader(const QString& title) const;
    // A fresh menu of the row's actions, owned by the caller; null for an id without a row.
    QMenu* makeContextMenu(const QUuid& id);

signals:
    void selectionChanged(const std::optional<QUuid>& id);

public slots:
    void openRoster();
    void openCatalog();
    void openBrokerageSearch();
    void openAgentSearch();
    void openSweep();

private:
    void rebuild();
    void select(const std::optional<QUuid>& id);
    void toggleSection(BrandingLibraryRules::Kind kind);
    bool expanded(BrandingLibraryRules::Kind kind) const;
    void listSelectionChanged();
    void placeEmptyState();
    bool eventFilter(QObject* watched, QEvent* event) override;

    ProjectStore& m_store;
    QLineEdit* m_filter;
    QToolButton* m_clear;
    QToolButton* m_roster;
    QToolButton* m_new;
    QMenu* m_newMenu;
    QTreeWidget* m_list;
    QWidget* m_empty;
    std::optional<QUuid> m_selected;
    bool m_rebuilding = false;
};
