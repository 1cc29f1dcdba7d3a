#pragma once

#include <QObject>

#include <memory>

class MainWindow;

// The application object: prepares the process, owns the long-lived services and the main window.
class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    void start();
    MainWindow* mainWindow() const { return m_mainWindow.get(); }

private:
    std::unique_ptr<MainWindow> m_mainWindow;
};
