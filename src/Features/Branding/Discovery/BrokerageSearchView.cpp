/*
 * Supplies the brokerage side of a discovery sheet whose base runs the form, the fetch and the
 * import. The candidate list built for the review is the shared state: it decides which picture is
 * imported and which scraped values go into the record. It stays null when no review was shown,
 * and the record then holds just the typed name and page.
 */
#include "Features/Branding/Discovery/BrokerageSearchView.h"

#include "Features/Branding/Discovery/BrandCandidateList.h"
#include "Services/BrandDiscovery/BrandScrapeApply.h"
#include "Services/BrandDiscovery/BrandSiteExtractor.h"
#include "Store/ProjectStore.h"

#include <QVBoxLayout>

BrokerageSearchView::BrokerageSearchView(ProjectStore& store, QWidget* parent)
    : DiscoverySearchSheet(store, QStringLiteral("Find Brokerage"), QStringLiteral("e.g. Hilltop Realty Group"), parent)
{
}

void BrokerageSearchView::showReview(const BrandScrapeResult& result, QVBoxLayout* layout)
{
    m_list = new BrandCandidateList(result);
    layout->addWidget(m_list);
}

std::optional<QUrl> BrokerageSearchView::pictureToImport() const
{
    if (!m_list)
        return std::nullopt;
    const auto logo = m_list->choice().logo;
    return logo ? std::optional<QUrl>(logo->url) : std::nullopt;
}

QUuid BrokerageSearchView::createRecord(const std::optional<BrandScrapeResult>& result,
                                        const std::optional<FileRef>& picture)
{
    BrokerageProfile brokerage = BrokerageProfile::make(typedName());
    brokerage.brokerageName = typedName();
    if (!typedPage().isEmpty()) {
        // Text that does not normalise to a URL is kept as typed, so the entry is not lost.
        const auto url = BrandSiteExtractor::normalizedURL(typedPage());
        brokerage.websiteURL = url ? url->toString() : typedPage();
    }
    if (result && m_list)
        brokerage = BrandScrapeApply::applying(brokerage, *result, m_list->choice(), picture);
    QList<BrokerageProfile> brokerages = store().brokerageProfiles();
    brokerages.append(brokerage);
    store().setBrokerageProfiles(std::move(brokerages));
    return brokerage.id;
}
