/*
 * Drives a sheet through the stages form, fetching, review, importing and done. proceed() is the
 * step forward and picks its action from the current stage; background work reports back through
 * callbacks that move the stage on. The record is made straight from the form, after a review, or
 * after a failed fetch. The first two close the sheet, while a failed fetch leaves it open so its
 * message can be read. The stage never returns to form, so the name and page are fixed once a
 * fetch begins.
 */
#include "Features/Branding/Discovery/DiscoverySearchSheet.h"

#include "Platform/Defaults.h"
#include "Platform/Net/HttpClient.h"
#include "Services/BrandDiscovery/BrandScrapeApply.h"
#include "Services/BrandDiscovery/BrandSiteExtractor.h"
#include "Services/LanguageModel/AIControls.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

DiscoverySearchSheet::DiscoverySearchSheet(ProjectStore& store, const QString& title, const QString& namePrompt,
                                           QWidget* parent)
    : QDialog(parent), m_store(store)
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    resize(540, 460);
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    m_name = new QLineEdit;
    m_name->setPlaceholderText(namePrompt);
    m_page = new QLineEdit;
    m_page->setPlaceholderText(QStringLiteral("https://… (optional)"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_page->setAccessibleName(QStringLiteral("Web page"));
    form->addRow(QStringLiteral("Name"), m_name);
    form->addRow(QStringLiteral("Web page"), m_page);
    layout->addLayout(form);

    m_webNote = new QLabel;
    m_webNote->setTextFormat(Qt::PlainText);
    m_webNote->setWordWrap(true);
    layout->addWidget(m_webNote);

    m_reviewArea = new QWidget;
    m_reviewLayout = new QVBoxLayout(m_reviewArea);
    m_reviewLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_reviewArea);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll, 1);

    m_status = new QLabel;
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto* buttons = new QDialogButtonBox;
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_find = buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::AcceptRole);
    m_cancel->setAutoDefault(false);
    m_find->setDefault(true);
    layout->addWidget(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_find, &QPushButton::clicked, this, &DiscoverySearchSheet::proceed);
    for (QLineEdit* field : {m_name, m_page})
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (m_find->isEnabled())
                proceed();
        });
    connect(m_name, &QLineEdit::textChanged, this, &DiscoverySearchSheet::updateFindButton);
    connect(m_page, &QLineEdit::textChanged, this, &DiscoverySearchSheet::updateFindButton);
    // Comes last because setStage() touches the fields, the find button and, through
    // updateFindButton(), the web note, which must all exist by now.
    setStage(Stage::form);
}

DiscoverySearchSheet::~DiscoverySearchSheet()
{
    // A sheet deleted without reject() still asks its fetch or import to stop.
    m_work.cancel();
}

QString DiscoverySearchSheet::typedName() const
{
    return m_name->text().trimmed();
}

QString DiscoverySearchSheet::typedPage() const
{
    return m_page->text().trimmed();
}

// Acts in the form stage only, since later stages set the button themselves. A name with no page
// gives Add, as there is nothing to fetch. The web switch is read at each call, so a change made
// elsewhere shows after the next keystroke.
void DiscoverySearchSheet::updateFindButton()
{
    const bool web = AIControls::webOutboundEnabled();
    if (m_stage == Stage::form) {
        m_webNote->setText(web ? QStringLiteral("Only this page is fetched; you choose what is kept.")
                               : QStringLiteral("Fetching from the web is off, so the record is made from the name "
                                                "and page alone. Turn on \u201CAllow outbound web actions\u201D in "
                                                "Settings \u25B8 AI Controls to read the page."));
        m_find->setText(web && !typedPage().isEmpty() ? QStringLiteral("Find") : QStringLiteral("Add"));
        m_find->setEnabled(!typedName().isEmpty());
    }
}

// Sets the texts and button states that belong to a stage. Callers with their own status message
// must write it after this call, because fetching, review and importing replace or clear the
// status.
void DiscoverySearchSheet::setStage(Stage stage)
{
    m_stage = stage;
    const bool editing = stage == Stage::form;
    m_name->setEnabled(editing);
    m_page->setEnabled(editing);
    switch (stage) {
    case Stage::form:
        updateFindButton();
        break;
    case Stage::fetching:
        m_status->setText(QStringLiteral("Fetching\u2026"));
        m_find->setEnabled(false);
        break;
    case Stage::review:
        m_status->clear();
        m_find->setText(QStringLiteral("Add"));
        m_find->setEnabled(true);
        break;
    case Stage::importing:
        m_status->setText(QStringLiteral("Downloading picture\u2026"));
        m_find->setEnabled(false);
        break;
    case Stage::done:
        m_find->setText(QStringLiteral("Done"));
        m_find->setEnabled(true);
        // The record is already in the store by now, so there is nothing left to cancel.
        m_cancel->setEnabled(false);
        break;
    }
}

void DiscoverySearchSheet::proceed()
{
    switch (m_stage) {
    case Stage::form: {
        if (typedName().isEmpty())
            return;
        if (!AIControls::webOutboundEnabled() || typedPage().isEmpty()) {
            create(std::nullopt);
            return;
        }
        setStage(Stage::fetching);
        m_work = BrandSiteExtractor::fetchInBackground(
            typedPage(), this, [this](BrandSiteExtractor::FetchResult result) {
                // A cancelled fetch arrives as an error too, so the flag is passed on to keep
                // fetched() from treating it as a failed page and adding a record.
                if (result)
                    fetched(std::move(*result), false);
                else
                    fetched(std::unexpected(result.error().description()), result.error().isCancelled());
            });
        return;
    }
    case Stage::review: {
        const auto picture = pictureToImport();
        if (!picture) {
            create(std::nullopt);
            return;
        }
        setStage(Stage::importing);
        const QString folder = AppPaths::brandAssets();
        m_work = Tasks::shared().run(
            [url = *picture, folder](std::stop_token stop) {
                return BrandScrapeApply::importLogo(url, folder, Defaults::standard(), HttpClient{}, stop);
            },
            this, [this](std::expected<FileRef, QString> imported) {
                // reject() may have run while the picture was downloading; going on would create a
                // record after a cancel.
                if (m_closed)
                    return;
                if (!imported) {
                    // Back to review with the record still unmade, so the user can change the
                    // choice or try again. The stage goes first because entering review clears the
                    // status.
                    setStage(Stage::review);
                    m_status->setText(QStringLiteral("Couldn't import the picture: ") + imported.error());
                    return;
                }
                create(*imported);
            });
        return;
    }
    case Stage::done:
        accept();
        return;
    case Stage::fetching:
    case Stage::importing:
        return;
    }
}

void DiscoverySearchSheet::fetched(std::expected<BrandScrapeResult, QString> result, bool cancelled)
{
    if (cancelled || m_closed)
        return;
    if (!result) {
        // The record is still made: the name and page are worth keeping without the page's details.
        const QString failure = result.error();
        // create() must run while the stage is still fetching, as that is how it knows to stay
        // open. The message comes after it and replaces the fetching text.
        create(std::nullopt);
        m_status->setText(failure + QStringLiteral(" The record was added without details from the page."));
        return;
    }
    m_result = std::move(*result);
    showReview(*m_result, m_reviewLayout);
    setStage(Stage::review);
}

// Passes on whatever page result is held, which is empty when there was no fetch or it failed. A
// stage still at fetching means a failure, so the sheet moves to done; from form, review or
// importing it closes as accepted.
void DiscoverySearchSheet::create(const std::optional<FileRef>& picture)
{
    const QUuid id = createRecord(m_result, picture);
    emit captured(id);
    if (m_stage == Stage::fetching) {
        setStage(Stage::done);
        return;
    }
    accept();
}

void DiscoverySearchSheet::reject()
{
    // Set before cancelling, so a callback that is delivered anyway finds it and returns.
    m_closed = true;
    m_work.cancel();
    QDialog::reject();
}
