#pragma once

#include <QList>
#include <QUuid>
#include <QWidget>

#include <optional>

class FormSection;
class ListingEditor;
class ProfilePicker;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct Project;

// The Branding tab: the listing agent and a co-marketing agent, the brokerage they bring, the
// two AI-disclosure switches, the compliance bodies the listing must honour, and a live preview
// of the closing agent card with its format switch. Choosing the agent is one undoable step
// ("Change Agent") that also brings the agent's brokerage and saved defaults; while the panel is
// shown, an agent changed elsewhere brings them too.
class BrandingPanel : public QWidget {
    Q_OBJECT
public:
    explicit BrandingPanel(ListingEditor& editor, QWidget* parent = nullptr);

    static QWidget* make(ListingEditor& editor) { return new BrandingPanel(editor); }

    // Makes an agent of the name (unchanged in both its names) and returns its id.
    std::optional<QUuid> quickAddAgent(const QString& name);
    // The listing agent, its brokerage and its saved defaults, as one undoable step.
    void changeAgent(const std::optional<QUuid>& agentID);

    ProfilePicker* agentPicker() const { return m_agent; }
    ProfilePicker* coAgentPicker() const { return m_coAgent; }
    QLabel* brokerageLabel() const { return m_brokerage; }
    QCheckBox* disclaimerSwitch() const { return m_disclaimer; }
    QCheckBox* discloseSwitch() const { return m_disclose; }
    // One switch per compliance body, in store order.
    QList<QCheckBox*> complianceSwitches() const;
    QLabel* noComplianceText() const { return m_noBodies; }
    QPushButton* formatSegment(bool horizontal) const;

public slots:
    void refresh();

private:
    void applyAgent(Project& project, const std::optional<QUuid>& agentID) const;
    void followAgent(const Project& project);
    void rebuildCompliance();

    ListingEditor& m_editor;
    ProfilePicker* m_agent;
    ProfilePicker* m_coAgent;
    QLabel* m_brokerage;
    QCheckBox* m_disclaimer;
    QCheckBox* m_disclose;
    QWidget* m_discloseRow;
    FormSection* m_compliance;
    QLabel* m_noBodies;
    QWidget* m_bodies;
    QVBoxLayout* m_bodyRows;
    QList<QUuid> m_shownBodies;
    QButtonGroup* m_format;
    std::optional<QUuid> m_watchedAgent;
};
