/*
 * Supplies the agent-specific steps of the discovery sheet: listing what a scraped page offers,
 * naming the picture to import and building the new record. showReview() leaves its state in
 * m_ranked and the check boxes, which pictureToImport() and createRecord() read back later. Box i
 * stands for m_ranked[i], so the two lists must keep the same order and length.
 */
#include "Features/Branding/Discovery/AgentSearchView.h"

#include "Features/Shared/CheckedState.h"
#include "Services/BrandDiscovery/BrandSiteExtractor.h"
#include "Services/BrandDiscovery/HeadshotRanking.h"
#include "Store/ProjectStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int maxHeadshotRows = 6;

QLabel* agentGroupTitle(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

AgentSearchView::AgentSearchView(ProjectStore& store, QWidget* parent)
    : DiscoverySearchSheet(store, QStringLiteral("Find Agent"), QStringLiteral("e.g. Jane Doe"), parent)
{
}

// Expects the box members to be untouched when it starts: m_ranked is replaced here, but
// m_photoBoxes is appended to, and the two are matched by index.
void AgentSearchView::showReview(const BrandScrapeResult& result, QVBoxLayout* layout)
{
    m_ranked = HeadshotRanking::rankedHeadshots(result, typedName()).mid(0, maxHeadshotRows);
    if (!m_ranked.isEmpty()) {
        layout->addWidget(agentGroupTitle(QStringLiteral("Headshot")));
        for (const LogoCandidate& candidate : std::as_const(m_ranked)) {
            const QString address = candidate.url.toString();
            auto* box = new QCheckBox(address);
            box->setAccessibleName(QStringLiteral("Headshot ") + address);
            // The list is still empty for the first candidate only, so the best-ranked picture
            // starts ticked and the rest do not.
            box->setChecked(m_photoBoxes.isEmpty());
            layout->addWidget(box);
            m_photoBoxes.append(box);
            // Unticking the others runs their handlers with on false, which do nothing, so this
            // does not loop. The user may also untick the last one and take no headshot.
            CheckedState::onChange(box, this, [this, box](bool on) {
                if (on)
                    for (QCheckBox* other : std::as_const(m_photoBoxes))
                        if (other != box)
                            other->setChecked(false);
            });
        }
    }
    if (!result.phones.isEmpty()) {
        layout->addWidget(agentGroupTitle(QStringLiteral("Phone")));
        m_phone = new QCheckBox(result.phones.first());
        m_phone->setAccessibleName(QStringLiteral("Phone ") + result.phones.first());
        m_phone->setChecked(true);
        layout->addWidget(m_phone);
    }
    if (!result.emails.isEmpty()) {
        layout->addWidget(agentGroupTitle(QStringLiteral("Email")));
        m_email = new QCheckBox(result.emails.first());
        m_email->setAccessibleName(QStringLiteral("Email ") + result.emails.first());
        m_email->setChecked(true);
        layout->addWidget(m_email);
    }
    // The phone and e-mail pointers stay null when the page gave none, so they serve here as
    // "nothing was offered" flags.
    if (m_ranked.isEmpty() && !m_phone && !m_email) {
        auto* none = new QLabel(QStringLiteral("Nothing usable was found on this page."));
        none->setTextFormat(Qt::PlainText);
        layout->addWidget(none);
    }
    layout->addStretch(1);
}

std::optional<QUrl> AgentSearchView::pictureToImport() const
{
    // Returns nothing both when no pictures were offered and when none is ticked.
    for (int i = 0; i < m_photoBoxes.size(); ++i)
        if (m_photoBoxes[i]->isChecked())
            return m_ranked[i].url;
    return std::nullopt;
}

// Without a scrape result the record is built from the typed name and page alone, plus the picture
// if there is one.
QUuid AgentSearchView::createRecord(const std::optional<BrandScrapeResult>& result, const std::optional<FileRef>& picture)
{
    AgentProfile agent = AgentProfile::make(typedName());
    agent.agentName = typedName();
    if (!typedPage().isEmpty()) {
        const auto url = BrandSiteExtractor::normalizedURL(typedPage());
        AgentContacts contacts;
        // An address that cannot be normalized is kept as typed instead of being dropped.
        contacts.primaryWebsite.value = url ? url->toString() : typedPage();
        agent.contacts = contacts;
    }
    if (result) {
        // The box exists only if showReview() saw at least one phone, so first() has an entry as
        // long as this is the result that was reviewed. The e-mail works the same way.
        if (m_phone && m_phone->isChecked())
            agent.phone = result->phones.first();
        if (m_email && m_email->isChecked())
            agent.email = result->emails.first();
    }
    if (picture)
        agent.agentPhotoRef = picture;
    QList<AgentProfile> agents = store().agentProfiles();
    agents.append(agent);
    store().setAgentProfiles(std::move(agents));
    // The list received a copy, so agent still holds its id after the list has been moved into the
    // store.
    return agent.id;
}
