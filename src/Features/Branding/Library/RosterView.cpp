/*
 * Runs CSV imports and exports of agent and brokerage records from a modal dialog. A choose slot
 * asks for a path and passes it to the matching import or export method, which sets the busy flag
 * and hands the file work to the shared task runner. Import tasks read, decode and parse without
 * touching the store; their completion callback then applies the parsed result. Export goes the
 * other way round: it turns the store into bytes first and leaves only the write to the task.
 * Success and failure both end in showOutcome, which fills the status and report and emits
 * finished.
 */
#include "Features/Branding/Library/RosterView.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/RegularFile.h"
#include "Services/Roster/RosterCsvFormat.h"
#include "Services/Roster/RosterImporter.h"
#include "Store/ProjectStore.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <cerrno>

namespace {


// Turns a read error into text for the status line. Only EFBIG gets its own wording, with the
// limit in whole megabytes: 8388608 / 1048576 gives "8 MB". The division drops any fraction, so a
// limit that is not a whole number of megabytes would be shown rounded down.
QString rosterReadFailure(const FileError& error, qint64 limit)
{
    if (error.code == EFBIG)
        return QStringLiteral("The file is larger than %1 MB, so nothing was imported.").arg(limit / (1024 * 1024));
    return error.description();
}

// Gives either the decoded text or a message ready to show to the user. It runs inside a task, so
// it must not touch widgets or the store.
std::expected<QString, QString> readRosterText(const QString& path, qint64 limit)
{
    auto bytes = RegularFile::readAll(path, limit);
    if (!bytes)
        return std::unexpected(rosterReadFailure(bytes.error(), limit));
    QStringDecoder decode(QStringDecoder::Utf8);
    // The decoder returns a lazy result, and storing it in a QString is what performs the
    // conversion. The error check has to come after this, because invalid bytes are replaced while
    // decoding rather than stopping it; without the check, damaged names would reach the import.
    QString text = decode(*bytes);
    if (decode.hasError())
        return std::unexpected(QStringLiteral("The file is not UTF-8 text, so nothing was imported."));
    return text;
}

// Blocks in the dialog's own event loop until the user answers. An empty string means nothing was
// chosen, and the callers then do nothing.
QString pickRosterFile(QWidget* parent, const QString& caption, bool saving)
{
    QFileDialog dialog(parent, caption, QDir::homePath(), QStringLiteral("CSV files (*.csv);;All files (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::WindowModal);
    if (saving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Typing "team" yields "team.csv"; a name that already has an extension keeps it.
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.selectFile(QStringLiteral("Agents.csv"));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

RosterView::RosterView(ProjectStore& store, QWidget* parent) : QDialog(parent), m_store(store)
{
    setWindowTitle(QStringLiteral("Agents & Brokerages"));
    setWindowModality(Qt::WindowModal);
    resize(560, 440);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Agents & Brokerages"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    layout->addWidget(title);
    auto* intro = new QLabel(QStringLiteral(
        "Import agents or brokerages from a CSV file with a header row; columns are matched by their "
        "header. Rows that match an existing record update it; the rest are added."));
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);

    auto* actions = new QHBoxLayout;
    m_importAgents = new QPushButton(QStringLiteral("Import Agents\u2026"));
    m_importBrokerages = new QPushButton(QStringLiteral("Import Brokerages\u2026"));
    m_exportAgents = new QPushButton(QStringLiteral("Export Agents\u2026"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so pressing Enter could
    // open a file dialog. Turning that off leaves Enter to the Done button.
    for (QPushButton* button : {m_importAgents, m_importBrokerages, m_exportAgents}) {
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    actions->addStretch(1);
    layout->addLayout(actions);

    m_status = new QLabel;
    // A QLabel guesses the format by default, so an error message containing markup would be
    // rendered as rich text.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    m_report = new QPlainTextEdit;
    m_report->setReadOnly(true);
    m_report->setAccessibleName(QStringLiteral("Import report"));
    m_report->setPlaceholderText(QStringLiteral("Nothing imported yet."));
    layout->addWidget(m_report, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"));
    m_done->setDefault(true);
    bottom->addWidget(m_done);
    layout->addLayout(bottom);

    connect(m_importAgents, &QPushButton::clicked, this, &RosterView::chooseAgentsFile);
    connect(m_importBrokerages, &QPushButton::clicked, this, &RosterView::chooseBrokeragesFile);
    connect(m_exportAgents, &QPushButton::clicked, this, &RosterView::chooseExportFile);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
}

// Asks the task to stop before waiting on it, so that its handle is settled before the members go.
// The task lambdas do not look at their stop_token, so cancelling does not cut short a read, parse
// or write already under way.
RosterView::~RosterView()
{
    m_work.cancel();
    m_work.wait();
}

void RosterView::chooseAgentsFile()
{
    const QString path = pickRosterFile(this, QStringLiteral("Import Agents"), false);
    if (!path.isEmpty())
        importAgentsFrom(path);
}

void RosterView::chooseBrokeragesFile()
{
    const QString path = pickRosterFile(this, QStringLiteral("Import Brokerages"), false);
    if (!path.isEmpty())
        importBrokeragesFrom(path);
}

void RosterView::chooseExportFile()
{
    const QString path = pickRosterFile(this, QStringLiteral("Export Agents"), true);
    if (!path.isEmpty())
        exportAgentsTo(path);
}

void RosterView::importAgentsFrom(const QString& path)
{
    // The slots are public, so disabled buttons alone do not stop a second call. Without this
    // check a new run would overwrite m_work while the first is still in progress.
    if (m_busy)
        return;
    setBusy(true);
    using Parsed = std::expected<RosterCSV::AgentImport, QString>;
    // The task captures only the path, by value, and never the dialog; the second lambda is the
    // one that uses the widgets and the store.
    m_work = Tasks::shared().run(
        [path](std::stop_token) -> Parsed {
            auto text = readRosterText(path, maxFileBytes);
            if (!text)
                return std::unexpected(text.error());
            return RosterCSV::importAgents(*text);
        },
        this, [this](Parsed parsed) {
            // Cleared before either outcome is shown, so a listener to finished already sees
            // isBusy() as false and can start the next operation.
            setBusy(false);
            if (!parsed) {
                showOutcome(parsed.error(), {});
                return;
            }
            const auto applied = RosterImporter(m_store).applyImportedAgents(*parsed);
            QString status = QStringLiteral("Agents: %1 added, %2 updated.").arg(applied.added).arg(applied.updated);
            // With 3 added, 1 updated and 1 brokerage created, the status reads "Agents: 3 added,
            // 1 updated. 1 brokerage created."; with 2 created it ends "2 brokerages created.",
            // and with none the second sentence is left out.
            if (applied.brokeragesCreated > 0)
                status += QStringLiteral(" %1 brokerage%2 created.")
                              .arg(applied.brokeragesCreated)
                              .arg(applied.brokeragesCreated == 1 ? QString() : QStringLiteral("s"));
            showOutcome(status, parsed->report);
        });
}

// Follows the same steps as importAgentsFrom, but its status has no count of records created on
// the side.
void RosterView::importBrokeragesFrom(const QString& path)
{
    if (m_busy)
        return;
    setBusy(true);
    using Parsed = std::expected<RosterCSV::BrokerageImport, QString>;
    m_work = Tasks::shared().run(
        [path](std::stop_token) -> Parsed {
            auto text = readRosterText(path, maxFileBytes);
            if (!text)
                return std::unexpected(text.error());
            return RosterCSV::importBrokerages(*text);
        },
        this, [this](Parsed parsed) {
            setBusy(false);
            if (!parsed) {
                showOutcome(parsed.error(), {});
                return;
            }
            const auto applied = RosterImporter(m_store).applyImportedBrokerages(*parsed);
            showOutcome(QStringLiteral("Brokerages: %1 added, %2 updated.").arg(applied.added).arg(applied.updated),
                        parsed->report);
        });
}

void RosterView::exportAgentsTo(const QString& path)
{
    if (m_busy)
        return;
    setBusy(true);
    // The count and the bytes are taken together, before the task starts. The task therefore never
    // reads the store, and the number reported matches the file even if agents change during the
    // write.
    const int count = int(m_store.agentProfiles().size());
    const QByteArray bytes = RosterCSV::exportAgents(m_store.agentProfiles(), m_store.brokerageProfiles()).toUtf8();
    m_work = Tasks::shared().run(
        [path, bytes](std::stop_token) { return AtomicFile::write(path, bytes); }, this,
        [this, count](std::expected<void, FileError> written) {
            setBusy(false);
            if (!written)
                showOutcome(written.error().description(), {});
            else
                showOutcome(QStringLiteral("Exported %1 agent%2.").arg(count).arg(count == 1 ? QString() : QStringLiteral("s")),
                            {});
        });
}

// Writes the status only when work starts; when it ends, the callback's showOutcome call replaces
// "Working…".
void RosterView::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton* button : {m_importAgents, m_importBrokerages, m_exportAgents})
        button->setEnabled(!busy);
    if (busy)
        m_status->setText(QStringLiteral("Working\u2026"));
}

void RosterView::showOutcome(const QString& status, const QStringList& report)
{
    m_status->setText(status);
    // An empty report clears the one from the previous run, so a failed import or an export brings
    // back the placeholder text.
    m_report->setPlainText(report.join(QLatin1Char('\n')));
    // Emitted last, so listeners find the status and report already updated.
    emit finished();
}
