#pragma once

#include <QObject>

#include <memory>

class ListingLibrary;
class MainWindow;
class ProjectStore;

// The application object: prepares the process, owns the long-lived services and the main window.
class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    void start();
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    ProjectStore* store() const { return m_store.get(); }
    ListingLibrary* library() const { return m_library.get(); }

private:
    std::unique_ptr<ProjectStore> m_store;
    std::unique_ptr<ListingLibrary> m_library;  // after the store: it goes first
    std::unique_ptr<MainWindow> m_mainWindow;
};
