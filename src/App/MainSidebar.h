#pragma once

#include "App/AppSection.h"

#include <QWidget>

class BrandWordmark;
class QStackedWidget;
class QTabBar;

// The main window's black sidebar column: the wordmark, the section switch, and the body of the
// section shown. The bodies are slots that the library lists and panels fill.
class MainSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowestWidth = 220;
    static constexpr int idealWidth = 280;
    static constexpr int widestWidth = 440;

    explicit MainSidebar(QWidget* parent = nullptr);

    AppSection section() const;
    QTabBar* sectionSwitch() const { return m_switch; }
    BrandWordmark* wordmark() const { return m_wordmark; }

    // Listings: the library list, the connection panel and the cost panel (both in sidebar panel
    // styling), the render status bar last.
    QWidget* listingLibrarySlot() const { return m_listingLibrary; }
    QWidget* connectionPanelSlot() const { return m_connectionPanel; }
    QWidget* costPanelSlot() const { return m_costPanel; }
    QWidget* renderStatusSlot() const { return m_renderStatus; }
    // Branding: the library list alone.
    QWidget* brandingLibrarySlot() const { return m_brandingLibrary; }

public slots:
    void setSection(AppSection section);

signals:
    void sectionChanged(AppSection section);

private:
    BrandWordmark* m_wordmark;
    QTabBar* m_switch;
    QStackedWidget* m_bodies;
    QWidget* m_listingLibrary;
    QWidget* m_connectionPanel;
    QWidget* m_costPanel;
    QWidget* m_renderStatus;
    QWidget* m_brandingLibrary;
};
