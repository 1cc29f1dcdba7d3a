/*
 * Lets the user tick scraped branding and writes the choice to one brokerage. apply() goes
 * straight to finish() when no logo is ticked; otherwise it first downloads the logo in the
 * background and finish() runs with the outcome. Only finish() writes to the store, which keeps
 * the logo and the other fields in a single update. Closing the sheet cancels a running download.
 */
#include "Features/Branding/Discovery/BrandFetchSheet.h"

#include "Features/Branding/Discovery/BrandCandidateList.h"
#include "Platform/Defaults.h"
#include "Platform/Net/HttpClient.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

BrandFetchSheet::BrandFetchSheet(ProjectStore& store, const QUuid& brokerageID, const BrandScrapeResult& result,
                                 QWidget* parent)
    : QDialog(parent), m_store(store), m_brokerageID(brokerageID), m_result(result)
{
    setWindowTitle(QStringLiteral("Review Branding"));
    setWindowModality(Qt::WindowModal);
    resize(560, 520);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Found on ") + result.sourceURL.toString() +
                             QStringLiteral(". Tick what to apply; nothing is changed until you press Apply."));
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    if (!result.title.isEmpty()) {
        auto* title = new QLabel(result.title);
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        layout->addWidget(title);
    }

    m_list = new BrandCandidateList(result);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_list);
    layout->addWidget(scroll, 1);

    m_status = new QLabel;
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto* buttons = new QDialogButtonBox;
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_apply = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole);
    m_cancel->setAutoDefault(false);
    m_apply->setDefault(true);
    // With no candidates there is nothing to apply, and only Cancel stays usable.
    m_apply->setEnabled(!m_list->isEmpty());
    layout->addWidget(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &BrandFetchSheet::apply);
}

BrandFetchSheet::~BrandFetchSheet()
{
    // Covers a sheet destroyed without passing through reject(), for instance together with its
    // parent.
    m_download.cancel();
}

void BrandFetchSheet::apply()
{
    // Ignores a second call while a download is running, so that two imports cannot both end in
    // finish().
    if (m_download.isValid() && !m_download.isFinished())
        return;
    const BrandScrapeChoice choice = m_list->choice();
    if (!choice.logo) {
        finish(std::nullopt, {});
        return;
    }
    m_apply->setEnabled(false);
    m_status->setText(QStringLiteral("Downloading logo\u2026"));
    // The address and folder are copied into the background work, which therefore does not touch
    // the sheet or its widgets.
    const QUrl url = choice.logo->url;
    const QString folder = AppPaths::brandAssets();
    m_download = Tasks::shared().run(
        [url, folder](std::stop_token stop) {
            return BrandScrapeApply::importLogo(url, folder, Defaults::standard(), HttpClient{}, stop);
        },
        this, [this](std::expected<FileRef, QString> imported) {
            if (!imported) {
                // An error leaves the sheet open with Apply enabled again, so the user can retry
                // or untick the logo and apply the rest.
                finish(std::nullopt, imported.error());
                return;
            }
            finish(*imported, {});
        });
}

void BrandFetchSheet::finish(const std::optional<FileRef>& logo, const QString& failure)
{
    // A result that arrives after the user cancelled must not change the store.
    if (m_closed)
        return;
    if (!failure.isEmpty()) {
        m_status->setText(QStringLiteral("Couldn't import the logo: ") + failure);
        m_apply->setEnabled(true);
        return;
    }
    // The list is read only now because the brokerage may have been edited or deleted during the
    // download; the choice goes onto its current record.
    QList<BrokerageProfile> brokerages = m_store.brokerageProfiles();
    const auto it = std::find_if(brokerages.begin(), brokerages.end(),
                                 [this](const BrokerageProfile& b) { return b.id == m_brokerageID; });
    if (it == brokerages.end()) {
        m_status->setText(QStringLiteral("This brokerage no longer exists, so nothing was applied."));
        m_apply->setEnabled(false);
        return;
    }
    *it = BrandScrapeApply::applying(*it, m_result, m_list->choice(), logo);
    // Stored before applied() is emitted, so that listeners who read the store find the new
    // values.
    m_store.setBrokerageProfiles(std::move(brokerages));
    emit applied(m_brokerageID);
    accept();
}

void BrandFetchSheet::reject()
{
    // Set before the cancel, so that an outcome still delivered afterwards is dropped by finish().
    m_closed = true;
    m_download.cancel();
    QDialog::reject();
}
