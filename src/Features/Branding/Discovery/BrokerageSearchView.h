#pragma once

#include "Features/Branding/Discovery/DiscoverySearchSheet.h"

class BrandCandidateList;

// The find-a-brokerage sheet: a brokerage's name and web site. The site's branding is offered
// for review; the brokerage is created in the store with what was ticked (a ticked logo
// imported as PNG) and its id reported through captured(). Main thread.
class BrokerageSearchView : public DiscoverySearchSheet {
    Q_OBJECT
public:
    explicit BrokerageSearchView(ProjectStore& store, QWidget* parent = nullptr);

    BrandCandidateList* candidates() const { return m_list; }

protected:
    void showReview(const BrandScrapeResult& result, QVBoxLayout* layout) override;
    std::optional<QUrl> pictureToImport() const override;
    QUuid createRecord(const std::optional<BrandScrapeResult>& result, const std::optional<FileRef>& picture) override;

private:
    BrandCandidateList* m_list = nullptr;
};
