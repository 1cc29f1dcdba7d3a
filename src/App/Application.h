#pragma once

#include "App/LaunchOptions.h"

#include <QObject>

#include <memory>

class ListingLibrary;
class MainWindow;
class ProjectStore;
class RenderCoordinator;
class SettingsOpener;
class SpendLedger;

// The application object: prepares the process, owns the long-lived services and the main window.
// The store, the spend ledger and the render coordinator are made once and never replaced; the
// main window and the trim windows see all three, the settings window the first two.
class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    // With "--demo-trim" the main window shows only the trim demonstration, with no first-run sheet,
    // path check or launch signal; the services are made as in every run.
    void start(LaunchOptions launch = {});
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    ProjectStore* store() const { return m_store.get(); }
    ListingLibrary* library() const { return m_library.get(); }
    SpendLedger* ledger() const { return m_ledger.get(); }
    RenderCoordinator* coordinator() const { return m_coordinator.get(); }
    SettingsOpener* settings() const { return m_settings; }

    // The quit check: asks while AI clips render and when edits could not be saved, and answers
    // whether the application may end.
    // Once the user has agreed, later asks of the same quit pass.
    bool mayQuit();

protected:
    // Closing the main window, Quit and the session's end all pass the quit check.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_quitAgreed = false;
    std::unique_ptr<ProjectStore> m_store;
    std::unique_ptr<ListingLibrary> m_library;  // after the store: it goes first
    std::unique_ptr<SpendLedger> m_ledger;
    std::unique_ptr<RenderCoordinator> m_coordinator;  // after the ledger: it goes first
    std::unique_ptr<MainWindow> m_mainWindow;
    SettingsOpener* m_settings = nullptr;  // a child of the main window
};
