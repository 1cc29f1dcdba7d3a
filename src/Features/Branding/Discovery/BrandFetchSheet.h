#pragma once

#include "Platform/FileRef.h"
#include "Platform/Tasks.h"
#include "Services/BrandDiscovery/BrandScrapeResult.h"

#include <QDialog>
#include <QList>
#include <QUuid>

class BrandCandidateList;
class ProjectStore;
class QLabel;
class QPushButton;

// The review sheet of a brokerage's scraped branding: every candidate with a check box, nothing
// applied until Apply. Apply downloads a ticked logo (http or https only), rasterises it to
// PNG, imports it into the brand-asset folder and then writes the ticked values into the
// brokerage in one store write and closes (accepted). Cancel, or closing the sheet mid-download,
// writes nothing. Open it with open() or exec(); the caller owns it. Main thread.
class BrandFetchSheet : public QDialog {
    Q_OBJECT
public:
    BrandFetchSheet(ProjectStore& store, const QUuid& brokerageID, const BrandScrapeResult& result,
                    QWidget* parent = nullptr);
    ~BrandFetchSheet() override;

    BrandCandidateList* candidates() const { return m_list; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* statusLabel() const { return m_status; }

signals:
    // After the one store write; the sheet closes itself then.
    void applied(const QUuid& brokerageID);

public slots:
    // Stops work in flight; whatever it brings back afterwards is dropped.
    void reject() override;
    void apply();

private:
    void finish(const std::optional<FileRef>& logo, const QString& failure);

    ProjectStore& m_store;
    QUuid m_brokerageID;
    BrandScrapeResult m_result;
    BrandCandidateList* m_list;
    QLabel* m_status;
    QPushButton* m_apply;
    QPushButton* m_cancel;
    bool m_closed = false;
    TaskHandle m_download;
};
