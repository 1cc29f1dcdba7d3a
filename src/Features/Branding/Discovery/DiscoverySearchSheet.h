#pragma once

#include "Platform/FileRef.h"
#include "Platform/Tasks.h"
#include "Services/BrandDiscovery/BrandScrapeResult.h"

#include <QDialog>
#include <QUrl>
#include <QUuid>

#include <optional>

class ProjectStore;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the find-an-agent and find-a-brokerage sheets share: a typed name and web page, a fetch
// of that page (only while outbound web actions are allowed), a review of what it yielded, and
// one store write that creates the record, reported by captured(). Without the switch, without
// a page, or when the fetch fails, the record is made from the name and page alone. Cancel, or
// closing the sheet before the record is made, writes nothing. Main thread.
class DiscoverySearchSheet : public QDialog {
    Q_OBJECT
public:
    ~DiscoverySearchSheet() override;

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* pageField() const { return m_page; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* statusLabel() const { return m_status; }

signals:
    void captured(const QUuid& id);

public slots:
    // Stops work in flight; whatever it brings back afterwards is dropped.
    void reject() override;
    // Find, then Add after a review, then Done after a failure: the one default button.
    void proceed();

protected:
    DiscoverySearchSheet(ProjectStore& store, const QString& title, const QString& namePrompt, QWidget* parent);

    ProjectStore& store() { return m_store; }
    QString typedName() const;
    QString typedPage() const;

    // Shows the page's candidates for review in the given layout.
    virtual void showReview(const BrandScrapeResult& result, QVBoxLayout* layout) = 0;
    // The picture the review asks to import, if any.
    virtual std::optional<QUrl> pictureToImport() const = 0;
    // Makes the record (one store write) and answers its id.
    virtual QUuid createRecord(const std::optional<BrandScrapeResult>& result, const std::optional<FileRef>& picture) = 0;

private:
    enum class Stage { form, fetching, review, importing, done };
    void setStage(Stage stage);
    void fetched(std::expected<BrandScrapeResult, QString> result, bool cancelled);
    void create(const std::optional<FileRef>& picture);
    void updateFindButton();

    ProjectStore& m_store;
    Stage m_stage = Stage::form;
    std::optional<BrandScrapeResult> m_result;
    QLineEdit* m_name;
    QLineEdit* m_page;
    QLabel* m_webNote;
    QLabel* m_status;
    QVBoxLayout* m_reviewLayout;
    QWidget* m_reviewArea;
    QPushButton* m_find;
    QPushButton* m_cancel;
    bool m_closed = false;
    TaskHandle m_work;
};
