#pragma once

#include "App/LaunchOptions.h"

#include <QObject>

#include <memory>

class ListingLibrary;
class MainWindow;
class ProjectStore;
class RenderCoordinator;
class SpendLedger;

// The application object: prepares the process, owns the long-lived services and the main window.
// The store, the spend ledger and the render coordinator are made once and never replaced; the
// main window and the trim windows see all three, the settings window the first two.
class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    void start(LaunchOptions launch = {});
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    ProjectStore* store() const { return m_store.get(); }
    ListingLibrary* library() const { return m_library.get(); }
    SpendLedger* ledger() const { return m_ledger.get(); }
    RenderCoordinator* coordinator() const { return m_coordinator.get(); }

private:
    std::unique_ptr<ProjectStore> m_store;
    std::unique_ptr<ListingLibrary> m_library;  // after the store: it goes first
    std::unique_ptr<SpendLedger> m_ledger;
    std::unique_ptr<RenderCoordinator> m_coordinator;  // after the ledger: it goes first
    std::unique_ptr<MainWindow> m_mainWindow;
};
