#pragma once

#include "Features/ProjectLibrary/NewListingDraft.h"
#include "Platform/Tasks.h"
#include "Services/Library/ImportAdmission.h"
#include "Services/Library/ImportReport.h"
#include "Support/ImageLoader.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class AddressField;
class ListingImporter;
class ProjectStore;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The sheet that makes one listing of one or more shoot folders, with the address, facts and
// agent typed here. The folders are scanned on a worker, then their files opened, while the
// sheet shows each pass's files done of total and one bar over both; Cancel (or Escape) during the scan stops it and makes nothing, and the sheet stays.
// Return creates, Escape otherwise closes without making anything.
class NewListingSheet : public QDialog {
    Q_OBJECT
public:
    using FolderPicker = std::function<QStringList(QWidget* parent)>;

    NewListingSheet(ProjectStore& store, ListingImporter& importer, QStringList folders, QWidget* parent = nullptr);
    ~NewListingSheet() override;

    // Replaces the open panel, for tests.
    void setFolderPicker(FolderPicker picker) { m_pickFolders = std::move(picker); }

    const NewListingDraft& draft() const { return m_draft; }
    bool isImporting() const { return m_importing; }

    // The sheet's actions, as its buttons run them.
    void addFolders();
    void addFolders(const QStringList& folders);
    void removeFolder(const QString& folder);
    void create(bool applyInfo);

    AddressField* addressField() const { return m_address; }
    QLineEdit* nameField() const { return m_name; }
    QComboBox* agentPicker() const { return m_agent; }
    QPushButton* createButton() const { return m_createButton; }
    QPushButton* skipButton() const { return m_skipButton; }
    QPushButton* folderButton() const { return m_folderButton; }
    QLabel* progressLabel() const { return m_progressLabel; }
    QProgressBar* progressBar() const { return m_progressBar; }

signals:
    // Once, as the sheet closes after a create: the one import's report.
    void created(const QList<ImportReport>& reports);
    // Files done of all of them in the pass running: looked at, then opened. Emitted after the
    // label and the bar show it.
    void progressed(int done, int total);

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* buildMedia();
    QWidget* buildListing();
    QWidget* buildFacts();
    QWidget* buildAgent();
    QWidget* buildButtons();
    void showFolders();
    void showAgents();
    enum class ImportPass { looking, opening };
    static constexpr int kProgressSteps = 1000;
    void showProgress(ImportPass pass, int done, int total);
    void setImporting(bool importing);
    void stopImport();
    void imported(const QStringList& folders, const QList<AdmittedScan>& scans, bool applyInfo);

    ProjectStore& m_store;
    ListingImporter& m_importer;
    NewListingDraft m_draft;
    FolderPicker m_pickFolders;
    TaskHandle m_import;
    int m_importRun = 0;  // tells a stopped scan's late result from the current one's
    bool m_importing = false;
    ImportPass m_importPass = ImportPass::looking;

    QVBoxLayout* m_folderRows = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_folderButton = nullptr;
    AddressField* m_address = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_agent = nullptr;
    QList<QWidget*> m_form;
    QLabel* m_progressLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_skipButton = nullptr;
    QPushButton* m_createButton = nullptr;
};
