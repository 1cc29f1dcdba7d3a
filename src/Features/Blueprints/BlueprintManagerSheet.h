#pragma once

#include "Models/Presets/BuildBlueprint.h"

#include <QDialog>
#include <QUuid>

#include <functional>
#include <optional>

class CapStepper;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class ProjectStore;

// "Build Blueprints": adds, removes and edits the store's build blueprints, marks the store's
// default one, chooses each agent's default blueprint and holds the style-memory switch. Keeps no
// copy: every control writes straight into the store (whose debounced save persists it) and the
// sheet follows the store's signals, so there is nothing to cancel. Window-modal; main thread.
class BlueprintManagerSheet : public QDialog {
    Q_OBJECT
public:
    static inline const QString styleMemoryKey = QStringLiteral("Quintara.styleMemory");

    explicit BlueprintManagerSheet(ProjectStore& store, QWidget* parent = nullptr);

    void addBlueprint();
    void removeSelected();
    const std::optional<QUuid>& selectedID() const { return m_selected; }
    void select(const std::optional<QUuid>& id);

    QListWidget* list() const { return m_list; }
    QToolButton* plusButton() const { return m_plus; }
    QToolButton* minusButton() const { return m_minus; }
    QStackedWidget* editorArea() const { return m_editorArea; }
    QLabel* placeholder() const { return m_placeholder; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* homeStyleField() const { return m_homeStyle; }
    QCheckBox* storeDefaultToggle() const { return m_storeDefault; }
    QComboBox* scopePicker() const { return m_scope; }
    CapStepper* perZoneStepper() const { return m_perZone; }
    CapStepper* filmLengthStepper() const { return m_filmLength; }
    QCheckBox* captionsToggle() const { return m_captions; }
    QCheckBox* styleMemorySwitch() const { return m_styleMemory; }
    // Absent (hidden) unless the store holds an agent and a blueprint.
    QScrollArea* agentForm() const { return m_agentForm; }
    QList<QComboBox*> agentPickers() const;
    QPushButton* doneButton() const { return m_done; }
    // The text a list row shows, and whether it wears the "DEFAULT" badge.
    QString rowName(int row) const;
    bool rowIsDefault(int row) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeEditor();
    void refresh();
    void refreshList();
    void refreshEditor();
    void refreshAgents();
    std::optional<BuildBlueprint> selectedBlueprint() const;
    // Writes one field of the selected blueprint; dropped when it is no longer in the store.
    void edit(const std::function<void(BuildBlueprint&)>& change);
    void chooseForAgent(const QUuid& agentID, const std::optional<QUuid>& blueprintID);

    ProjectStore& m_store;
    std::optional<QUuid> m_selected;
    bool m_refreshing = false;

    QListWidget* m_list;
    QToolButton* m_plus;
    QToolButton* m_minus;
    QStackedWidget* m_editorArea;
    QLabel* m_placeholder;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_homeStyle = nullptr;
    QCheckBox* m_storeDefault = nullptr;
    QComboBox* m_scope = nullptr;
    CapStepper* m_perZone = nullptr;
    CapStepper* m_filmLength = nullptr;
    QCheckBox* m_captions = nullptr;
    QFrame* m_agentDivider;
    QScrollArea* m_agentForm;
    QFormLayout* m_agentRows = nullptr;
    QCheckBox* m_styleMemory;
    QPushButton* m_done;
};
