/*
 * Builds the form, mirrors each edit into the draft and runs the import. Field signals write
 * straight to m_draft, so creating reads the draft and not the widgets. create starts a worker
 * whose result comes back to imported, which makes the listing, applies the draft and closes the
 * sheet. m_importing gates the controls and the progress, while m_importRun ties a result to the
 * run that asked for it. accept and reject both end in done, which stops the worker and gives back
 * the folder access the draft started.
 */
#include "Features/ProjectLibrary/NewListingSheet.h"

#include "Features/Shell/AppStyle.h"
#include "Features/ProjectLibrary/DropSplit.h"
#include "Features/ProjectLibrary/OpenPanel.h"
#include "Features/Shared/ProgressRelay.h"
#include "Features/Shared/AddressField.h"
#include "Features/Shared/TextTone.h"
#include "Services/Library/ListingEdits.h"
#include "Services/Library/ListingImporter.h"
#include "Store/ProjectStore.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    // Folder names are shown through this too, and plain text keeps one holding markup characters
    // from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* secondary(QLabel* label)
{
    TextTone::set(label, label->palette().color(QPalette::PlaceholderText));
    return label;
}

// A headed group of the form: the heading over a faint card holding the rows.
QWidget* section(const QString& heading, QLayout* rows)
{
    // Made without a parent; the layout it is added to gives it one, and the card and rows go with
    // it.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(20, 6, 20, 6);
    layout->setSpacing(4);
    QLabel* title = secondary(plainLabel(heading));
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    font.setPointSizeF(font.pointSizeF() - 1);
    title->setFont(font);
    layout->addWidget(title);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("formCard"));
    card->setStyleSheet(QStringLiteral("#formCard { background: rgba(255, 255, 255, 14); border: 1px solid "
                                       "rgba(255, 255, 255, 28); border-radius: 8px; }"));
    rows->setContentsMargins(10, 8, 10, 8);
    card->setLayout(rows);
    layout->addWidget(card);
    return box;
}

QLineEdit* field(const QString& label, const QString& placeholder)
{
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(placeholder);
    edit->setAccessibleName(label);
    return edit;
}

}  // namespace

NewListingSheet::NewListingSheet(ProjectStore& store, ListingImporter& importer, QStringList folders, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_importer(importer)
    , m_draft(std::move(folders))
    , m_pickFolders([](QWidget* over) { return OpenPanel::folders(over, QStringLiteral("Pick the shoot's media folder(s).")); })
{
    setWindowTitle(QStringLiteral("New Listing"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(480, 560);
    setAcceptDrops(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QLabel* title = plainLabel(QStringLiteral("New Listing"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setContentsMargins(20, 16, 20, 4);
    layout->addWidget(title);

    // The builders run in the order written, which is also the order on screen. The button bar is
    // kept out of m_form so that Cancel still works while the form is disabled.
    for (QWidget* part : {buildMedia(), buildListing(), buildFacts(), buildAgent()}) {
        layout->addWidget(part);
        m_form.append(part);
    }
    layout->addStretch();
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 40);"));
    layout->addWidget(divider);
    layout->addWidget(buildButtons());

    // Has to follow all the builders: it sets the name field's placeholder and the state of the
    // Create and Skip buttons, not just the folder rows.
    showFolders();
    showAgents();
    // The agents may change while the sheet is open; the connection ends with the sheet.
    connect(&m_store, &ProjectStore::agentProfilesChanged, this, &NewListingSheet::showAgents);
}

NewListingSheet::~NewListingSheet()
{
    // Covers a sheet destroyed without being closed. After done has run, both calls find nothing
    // left to stop or release.
    stopImport();
    m_draft.releaseOwned();
}

QWidget* NewListingSheet::buildMedia()
{
    auto* rows = new QVBoxLayout;
    rows->setSpacing(6);
    m_hint = secondary(plainLabel(QStringLiteral("Pick the shoot's folder — or several (interiors, drone, video).")));
    m_hint->setWordWrap(true);
    rows->addWidget(m_hint);
    m_folderRows = new QVBoxLayout;
    m_folderRows->setSpacing(2);
    rows->addLayout(m_folderRows);
    m_folderButton = new QPushButton(QIcon::fromTheme(QStringLiteral("folder-new"), style()->standardIcon(QStyle::SP_FileDialogNewFolder)),
                                     QString());
    // Buttons in a dialog are auto-default unless told otherwise, and one with focus would take
    // Return away from Create Listing.
    m_folderButton->setAutoDefault(false);
    connect(m_folderButton, &QPushButton::clicked, this, qOverload<>(&NewListingSheet::addFolders));
    rows->addWidget(m_folderButton, 0, Qt::AlignLeft);
    return section(QStringLiteral("Media"), rows);
}

QWidget* NewListingSheet::buildListing()
{
    auto* rows = new QFormLayout;
    m_address = new AddressField;
    m_name = field(QStringLiteral("Name"), QString());
    rows->addRow(plainLabel(QStringLiteral("Address")), m_address);
    rows->addRow(plainLabel(QStringLiteral("Name")), m_name);
    connect(m_address, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft.address = text; });
    // The draft decides whether the picked address may rename the listing, then the field is set
    // from the draft. Setting it fires textChanged, which writes the same name back, so the draft
    // still sees the name as auto-filled.
    connect(m_address, &AddressField::picked, this, [this](const QString& text) {
        m_draft.followPickedAddress(text);
        m_name->setText(m_draft.name);
    });
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft.name = text; });
    return section(QStringLiteral("Listing"), rows);
}

QWidget* NewListingSheet::buildFacts()
{
    auto* rows = new QVBoxLayout;
    auto* price = new QFormLayout;
    QLineEdit* priceField = field(QStringLiteral("Price"), QStringLiteral("$499,000"));
    price->addRow(plainLabel(QStringLiteral("Price")), priceField);
    rows->addLayout(price);
    connect(priceField, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft.price = text; });

    auto* sizes = new QHBoxLayout;
    // Each row names the draft member its field writes to, so one loop can build and connect all
    // four.
    const struct {
        const char* label;
        const char* placeholder;
        QString NewListingDraft::*into;
    } facts[] = {{"Beds", "4", &NewListingDraft::beds},
                 {"Baths", "3", &NewListingDraft::baths},
                 {"Half", "1", &NewListingDraft::halfBaths},
                 {"Sq Ft", "3,120", &NewListingDraft::sqft}};
    for (const auto& fact : facts) {
        const QString label = QString::fromUtf8(fact.label);
        QLineEdit* edit = field(label, QString::fromUtf8(fact.placeholder));
        sizes->addWidget(plainLabel(label));
        sizes->addWidget(edit, 1);
        // The member pointer is captured by value because the table is local and gone by the time
        // the user types.
        connect(edit, &QLineEdit::textChanged, this, [this, into = fact.into](const QString& text) { m_draft.*into = text; });
    }
    rows->addLayout(sizes);
    return section(QStringLiteral("Facts"), rows);
}

QWidget* NewListingSheet::buildAgent()
{
    auto* rows = new QFormLayout;
    m_agent = new QComboBox;
    m_agent->setAccessibleName(QStringLiteral("Agent"));
    rows->addRow(plainLabel(QStringLiteral("Agent")), m_agent);
    connect(m_agent, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The "None yet" entry carries a null id, and an index of -1 yields a null id as well;
        // both leave the draft without an agent.
        const QUuid id = m_agent->itemData(index).toUuid();
        m_draft.agentID = id.isNull() ? std::nullopt : std::optional(id);
    });
    return section(QStringLiteral("Agent"), rows);
}

QWidget* NewListingSheet::buildButtons()
{
    auto* bar = new QWidget;
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(16, 16, 16, 16);

    auto* progress = new QHBoxLayout;
    m_progressLabel = plainLabel(QString());
    m_progressBar = new QProgressBar;
    m_progressBar->setTextVisible(false);
    m_progressBar->setAccessibleName(QStringLiteral("Import progress"));
    progress->addWidget(m_progressLabel);
    progress->addWidget(m_progressBar, 1);
    layout->addLayout(progress);
    // Hidden until setImporting shows them for a run.
    m_progressLabel->hide();
    m_progressBar->hide();

    auto* buttons = new QHBoxLayout;
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"));
    m_skipButton = new QPushButton(QStringLiteral("Skip — Just Create"));
    m_skipButton->setToolTip(QStringLiteral("Make the listing from the folders alone; add the details later."));
    m_createButton = new QPushButton(QStringLiteral("Create Listing"));
    m_cancelButton->setAutoDefault(false);
    m_skipButton->setAutoDefault(false);
    m_createButton->setDefault(true);
    const QColor accent = AppStyle::accent();
    // The disabled background is the accent at alpha 90 of 255, about 35 percent. It is written as
    // #AARRGGBB, since the plain name() form would drop the alpha.
    m_createButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: black; border: none; border-radius: 5px; padding: 5px 14px; }"
                       "QPushButton:disabled { background: %2; color: rgba(0, 0, 0, 120); }")
            .arg(accent.name(), QColor(accent.red(), accent.green(), accent.blue(), 90).name(QColor::HexArgb)));
    connect(m_cancelButton, &QPushButton::clicked, this, &NewListingSheet::reject);
    connect(m_skipButton, &QPushButton::clicked, this, [this] { create(false); });
    connect(m_createButton, &QPushButton::clicked, this, [this] { create(true); });
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    buttons->addWidget(m_skipButton);
    buttons->addWidget(m_createButton);
    layout->addLayout(buttons);
    return bar;
}

void NewListingSheet::showFolders()
{
    // Rebuilds the rows from the draft instead of patching them, so it can be called after any
    // change. takeAt hands over the layout item without deleting it or its widget, so both are
    // disposed of here; it returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = m_folderRows->takeAt(0)) {
        // A row may be going because its own button was clicked: it leaves the sheet now and
        // is deleted once that click has been handled.
        QWidget* row = item->widget();
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
        delete item;
    }
    for (const QString& folder : m_draft.folders()) {
        const QString name = QFileInfo(folder).fileName();
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        QLabel* icon = plainLabel(QString());
        icon->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16));
        auto* remove = new QToolButton;
        remove->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
        remove->setAutoRaise(true);
        remove->setAccessibleName(QStringLiteral("Remove %1").arg(name));
        remove->setToolTip(remove->accessibleName());
        // The lambda holds its own copy of the path, so the button does not depend on the draft's
        // list, which changes when the folder is removed.
        connect(remove, &QToolButton::clicked, this, [this, folder] { removeFolder(folder); });
        layout->addWidget(icon);
        layout->addWidget(plainLabel(name), 1);
        layout->addWidget(remove);
        m_folderRows->addWidget(row);
    }
    const bool empty = m_draft.folders().isEmpty();
    m_hint->setVisible(empty);
    m_folderButton->setText(empty ? QStringLiteral("Choose Folder…") : QStringLiteral("Add Another Folder…"));
    m_name->setPlaceholderText(m_draft.namePlaceholder());
    // The only place the two buttons are enabled or disabled, which is why setImporting ends by
    // calling this method.
    m_createButton->setEnabled(m_draft.canCreate() && !m_importing);
    m_skipButton->setEnabled(m_draft.canCreate() && !m_importing);
}

void NewListingSheet::showAgents()
{
    // Copied before the list is rebuilt, so that the same agent can be selected again by id even
    // if its position has moved.
    const std::optional<QUuid> chosen = m_draft.agentID;
    // Clearing and refilling the box changes its current index, and without the blocker the
    // handler from buildAgent would overwrite the draft's agent with each step.
    const QSignalBlocker quiet(m_agent);
    m_agent->clear();
    m_agent->addItem(QStringLiteral("None yet"), QUuid());
    for (const AgentProfile& agent : m_store.agentProfiles())
        m_agent->addItem(agent.agentName.isEmpty() ? QStringLiteral("Unnamed agent") : agent.agentName, agent.id);
    // Row 0 is "None yet", so the first profile sits at index 1. findData gives -1 for an agent
    // that is gone, and the selection then falls back to row 0. With signals blocked, the draft
    // has to be reset by hand.
    const int index = chosen ? m_agent->findData(*chosen) : 0;
    m_agent->setCurrentIndex(std::max(index, 0));
    if (index < 0)
        m_draft.agentID.reset();  // the chosen agent was deleted meanwhile
}

void NewListingSheet::addFolders()
{
    // Cancelling the picker gives an empty list, and the sheet is left as it was.
    const QStringList picked = m_pickFolders(this);
    if (!picked.isEmpty())
        addFolders(picked);
}

void NewListingSheet::addFolders(const QStringList& folders)
{
    // Picked and dropped folders both come through here, so the draft starts access to either kind
    // and later releases it.
    m_draft.addPicked(folders);
    showFolders();
}

void NewListingSheet::removeFolder(const QString& folder)
{
    m_draft.remove(folder);
    showFolders();
}

// Starts the worker for both buttons; applyInfo is false for Skip, which leaves the typed details
// off the listing. Does nothing without a folder or while a run is going, so a second Return
// cannot start another import.
void NewListingSheet::create(bool applyInfo)
{
    if (!m_draft.canCreate() || m_importing)
        return;
    // Comes before the first showProgress, which ignores calls while no import is running.
    setImporting(true);
    // A run cancelled while opening files leaves the pass at opening, and showProgress would then
    // drop the new run's looking counts.
    m_importPass = ImportPass::looking;
    // showProgress never lowers the bar, so what an earlier run left on it has to be cleared here.
    m_progressBar->reset();
    showProgress(ImportPass::looking, 0, 0);
    // The worker gets its own copy of the list and never reads the draft, which belongs to the
    // sheet.
    const QStringList folders = m_draft.folders();
    // Captured by the result handler: if run 1 is cancelled and run 2 started, a late result of
    // run 1 finds m_importRun changed and is ignored.
    const int run = ++m_importRun;
    const auto relay = [this](ImportPass pass) {
        return ProgressRelay(this, [this, pass](int done, int total) { showProgress(pass, done, total); });
    };
    m_import = Tasks::shared().run(
        [folders, looked = relay(ImportPass::looking), opened = relay(ImportPass::opening)](std::stop_token stop) {
            // A stop during the scan skips the opening pass and returns an empty list, which the
            // run check in the handler keeps from becoming a listing.
            const QList<ImageLoader::ScanResult> scans = ImageLoader::scanFolders(folders, stop, looked);
            // Every file is opened too: what cannot be read is left out and named.
            return stop.stop_requested() ? QList<AdmittedScan>() : ImportAdmission::admit(scans, stop, opened);
        },
        this,
        [this, run, folders, applyInfo](QList<AdmittedScan> scans) {
            // A scan stopped by Cancel or by the sheet closing makes nothing.
            if (run == m_importRun && m_importing)
                imported(folders, scans, applyInfo);
        });
}

void NewListingSheet::imported(const QStringList& folders, const QList<AdmittedScan>& scans, bool applyInfo)
{
    // Runs before the sheet closes, because done gives up the draft's access to the picked
    // folders.
    const ImportReport report = m_importer.importFolders(folders, scans);
    // The listing exists by now, so the details go on as an edit to it. A report without a project
    // id means there is nothing to edit, yet the report is still passed on through created.
    if (applyInfo && report.projectID)
        ListingEdits::change(m_store, *report.projectID, [this](Project& listing) { m_draft.applyTo(listing); });
    setImporting(false);
    // Closed first, so that whatever the summary opens is not held up behind the sheet.
    accept();
    emit created({report});
}

void NewListingSheet::showProgress(ImportPass pass, int done, int total)
{
    // The files are looked at, then opened: each pass says so in its own words, the bar runs
    // once over both, and a late count of the first never comes after the second has begun.
    if (!m_importing || pass < m_importPass)
        return;
    // From here on, counts of an earlier pass are dropped by the check above until create sets the
    // pass back.
    m_importPass = pass;
    const bool opening = pass == ImportPass::opening;
    // With no total, the looking pass shows a general line, while the opening pass keeps whatever
    // text is already there.
    if (total > 0)
        m_progressLabel->setText((opening ? QStringLiteral("Importing %1 of %2 files…")
                                          : QStringLiteral("Looking at %1 of %2 files…")).arg(done).arg(total));
    else if (!opening)
        m_progressLabel->setText(QStringLiteral("Looking through the folders…"));
    const int half = kProgressSteps / 2;
    // Each pass fills half of the 1000 steps: 3 of 12 files opened gives 500 * 3 / 12 = 125 on top
    // of 500, so the bar stands at 625. The product is taken in 64 bits because 500 times a few
    // million files would overflow an int. A zero total never reaches the division.
    const int within = total > 0 ? int(qint64(half) * std::clamp(done, 0, total) / total) : 0;
    m_progressBar->setRange(0, kProgressSteps);
    // Keeps the bar from moving back: at 5 of 10 looked at it stands at 250, and a late count of 2
    // of 10, worth 100, leaves it there.
    m_progressBar->setValue(std::max(m_progressBar->value(), (opening ? half : 0) + within));
    emit progressed(done, total);
}

void NewListingSheet::setImporting(bool importing)
{
    // Set before anything else because showFolders, called last, reads it to decide whether Create
    // and Skip are enabled.
    m_importing = importing;
    for (QWidget* part : std::as_const(m_form))
        part->setEnabled(!importing);
    m_progressLabel->setVisible(importing);
    m_progressBar->setVisible(importing);
    setAcceptDrops(!importing);
    showFolders();
}

void NewListingSheet::stopImport()
{
    // Cancelling alone is not enough, since a result may already be on its way; changing the
    // number makes the handler in create drop it. Harmless when no import is running, as when done
    // calls it on every close.
    ++m_importRun;
    m_import.cancel();
    m_import = {};
}

void NewListingSheet::reject()
{
    // Escape and the Cancel button both arrive here. During an import the first press only stops
    // the run and gives the form back with everything typed still in it; a second press closes the
    // sheet.
    if (m_importing) {
        stopImport();
        setImporting(false);
        return;
    }
    QDialog::reject();
}

// Both accept and reject pass through here, so the cleanup sits in one place and is finished
// before QDialog hides the sheet and reports the result.
void NewListingSheet::done(int result)
{
    stopImport();
    // The flag is cleared directly, as setImporting would also rebuild the rows of a sheet that is
    // about to close.
    m_importing = false;
    m_draft.releaseOwned();
    QDialog::done(result);
}

void NewListingSheet::dragEnterEvent(QDragEnterEvent* event)
{
    // One folder among the dragged items is enough to accept the drag; dropEvent then adds the
    // folders and leaves the rest.
    if (event->mimeData()->hasUrls() && !DropSplit::of(event->mimeData()->urls()).folders.isEmpty())
        event->acceptProposedAction();
}

void NewListingSheet::dropEvent(QDropEvent* event)
{
    const DropSplit split = DropSplit::of(event->mimeData()->urls());
    // Checked again at the drop, because an import may have begun after the drag entered the
    // sheet.
    if (split.folders.isEmpty() || m_importing)
        return;
    addFolders(split.folders);
    event->acceptProposedAction();
}
