#pragma once

#include "Features/Settings/SettingsContext.h"
#include "Services/Composition/Disclosure/MetadataStamper.h"

#include <QWidget>

#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The "General" tab: output and archive folders, the metadata stamped into films, the user's
// compliance rules, the disclosure's wording and look, the monthly AI budget with this month's
// spend, and the diagnostics opt-in. Every control writes its setting when it changes; showing
// the tab reads the settings again and never writes one. Main thread.
class GeneralTab : public QWidget {
    Q_OBJECT
public:
    explicit GeneralTab(SettingsContext context, QWidget* parent = nullptr);

    QLabel* outputPath() const { return m_outputPath; }
    QPushButton* outputDefault() const { return m_outputDefault; }
    QLabel* libraryPath() const { return m_libraryPath; }
    QPushButton* libraryDefault() const { return m_libraryDefault; }
    QCheckBox* metaSwitch(MetadataStamper::Key key) const { return m_switches.at(key); }
    QLineEdit* metaField(MetadataStamper::Key key) const { return m_fields.at(key); }
    QPlainTextEdit* complianceField() const { return m_compliance; }
    QPlainTextEdit* disclaimerField() const { return m_disclaimer; }
    QPushButton* automaticWording() const { return m_automatic; }
    QComboBox* prominencePicker() const { return m_prominence; }
    QCheckBox* staticBadge() const { return m_static; }
    QLineEdit* budgetField() const { return m_budget; }
    QLabel* budgetNote() const { return m_budgetNote; }
    QLabel* spendLine() const { return m_spend; }
    QCheckBox* diagnostics() const { return m_telemetry; }
    QLabel* diagnosticsNote() const { return m_telemetryNote; }

public slots:
    void chooseOutputFolder();
    void chooseLibraryFolder();
    // What the budget field does with a typed text.
    void budgetEdited(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A folder setting: its path, "Choose…" and "Use Videos Folder".
    struct FolderSection {
        QString title;
        QString explanation;
        QString noun;        // "output": "Output folder", "Choose output folder"
        QString defaultFor;  // "Use Videos Folder for archives"
        void (GeneralTab::*choose)();
        std::function<void()> reset;
    };
    QWidget* folderSection(const FolderSection& folder, QLabel*& path, QPushButton*& useDefault);
    QWidget* outputSection();
    QWidget* metadataSection();
    QWidget* librarySection();
    QWidget* complianceSection();
    QWidget* disclaimerSection();
    QWidget* budgetSection();
    QWidget* diagnosticsSection();
    void renderFolders();
    void renderMetadata();
    void renderSpend();
    void renderDisclaimer();
    void renderDiagnostics();

    SettingsContext m_context;
    QLabel* m_outputPath = nullptr;
    QPushButton* m_outputDefault = nullptr;
    QLabel* m_libraryPath = nullptr;
    QPushButton* m_libraryDefault = nullptr;
    std::map<MetadataStamper::Key, QCheckBox*> m_switches;
    std::map<MetadataStamper::Key, QLineEdit*> m_fields;
    QPlainTextEdit* m_compliance = nullptr;
    QPlainTextEdit* m_disclaimer = nullptr;
    QPushButton* m_automatic = nullptr;
    QComboBox* m_prominence = nullptr;
    QCheckBox* m_static = nullptr;
    QLineEdit* m_budget = nullptr;
    QLabel* m_budgetNote = nullptr;
    // What the budget field left out since it was last emptied, in BudgetField::leftOut's form.
    QString m_budgetLeftOut;
    QLabel* m_spend = nullptr;
    QCheckBox* m_telemetry = nullptr;
    QLabel* m_telemetryNote = nullptr;
};
