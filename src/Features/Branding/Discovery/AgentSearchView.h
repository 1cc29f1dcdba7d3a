#pragma once

#include "Features/Branding/Discovery/DiscoverySearchSheet.h"

#include <QList>

class QCheckBox;

// The find-an-agent sheet: an agent's name and profile page. The page's pictures are offered as
// headshots (best first, at most one ticked), with its phone and e-mail; the agent is created in
// the store and its id reported through captured(). Main thread.
class AgentSearchView : public DiscoverySearchSheet {
    Q_OBJECT
public:
    explicit AgentSearchView(ProjectStore& store, QWidget* parent = nullptr);

    QList<QCheckBox*> photoBoxes() const { return m_photoBoxes; }
    QCheckBox* phoneBox() const { return m_phone; }
    QCheckBox* emailBox() const { return m_email; }

protected:
    void showReview(const BrandScrapeResult& result, QVBoxLayout* layout) override;
    std::optional<QUrl> pictureToImport() const override;
    QUuid createRecord(const std::optional<BrandScrapeResult>& result, const std::optional<FileRef>& picture) override;

private:
    QList<LogoCandidate> m_ranked;
    QList<QCheckBox*> m_photoBoxes;
    QCheckBox* m_phone = nullptr;
    QCheckBox* m_email = nullptr;
};
