#pragma once

#include "Platform/Tasks.h"

#include <QDialog>

class ProjectStore;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Agents & Brokerages": imports agents or brokerages from a CSV file and exports the agents to
// one. Files are read (up to maxFileBytes) and written off the main thread; an import changes the
// store in one step once the whole file has been read and parsed, and an unreadable or oversized
// file says why and changes nothing. Report lines are shown as plain text. Window-modal. Main
// thread.
class RosterView : public QDialog {
    Q_OBJECT
public:
    static constexpr qint64 maxFileBytes = 8 * 1024 * 1024;

    explicit RosterView(ProjectStore& store, QWidget* parent = nullptr);
    ~RosterView() override;

    QPushButton* importAgentsButton() const { return m_importAgents; }
    QPushButton* importBrokeragesButton() const { return m_importBrokerages; }
    QPushButton* exportAgentsButton() const { return m_exportAgents; }
    QLabel* statusLabel() const { return m_status; }
    QPlainTextEdit* reportView() const { return m_report; }
    bool isBusy() const { return m_busy; }

public slots:
    // Each asks for a file through a non-native dialog, then does the work below.
    void chooseAgentsFile();
    void chooseBrokeragesFile();
    void chooseExportFile();
    void importAgentsFrom(const QString& path);
    void importBrokeragesFrom(const QString& path);
    void exportAgentsTo(const QString& path);

signals:
    // An import or export ended, well or not; the status line says how.
    void finished();

private:
    void setBusy(bool busy);
    void showOutcome(const QString& status, const QStringList& report);

    ProjectStore& m_store;
    QPushButton* m_importAgents;
    QPushButton* m_importBrokerages;
    QPushButton* m_exportAgents;
    QPushButton* m_done;
    QLabel* m_status;
    QPlainTextEdit* m_report;
    bool m_busy = false;
    TaskHandle m_work;
};
