#pragma once

#include "Services/BrandDiscovery/AgentLookupSource.h"

#include <QDialog>
#include <QUuid>

class ProjectStore;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Helps look an agent's licence record up on outside sites: a state (the last one chosen is
// kept in the settings), one of four sources and a name; "Open" shows the search page in the
// browser, only while outbound web actions are allowed. The licence number typed here is
// written to the agent when "Done" (the default button) is pressed; Escape keeps the record
// as it was. Main thread.
class AgentLookupSheet : public QDialog {
    Q_OBJECT
public:
    AgentLookupSheet(ProjectStore& store, const QUuid& agentID, QWidget* parent = nullptr);

    QComboBox* stateBox() const { return m_state; }
    QButtonGroup* sourceButtons() const { return m_sources; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* licenseField() const { return m_license; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* doneButton() const { return m_done; }

    AgentLookupSource source() const;
    // The page "Open" shows for the current choices.
    QUrl searchURL() const;

public slots:
    void openSearch();
    void done(int result) override;

private:
    void updateOpenButton();

    ProjectStore& m_store;
    QUuid m_agentID;
    QComboBox* m_state;
    QButtonGroup* m_sources;
    QLineEdit* m_name;
    QLineEdit* m_license;
    QLabel* m_webNote;
    QPushButton* m_open;
    QPushButton* m_done;
};
