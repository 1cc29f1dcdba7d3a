/*
 * Runs one card import from folder choice to open board. The chosen folder is read on a worker
 * while a cancellable progress dialog shows the count, and the result comes back to scanned, which
 * opens the sheet or drops the scan. Access to the folder is started before the reading and
 * stopped on every way out of scanned: at once when nothing opens, otherwise when the sheet
 * finishes. The sheet's reports are passed on through the imported signal.
 */
#include "Features/CameraCard/CardImportFlow.h"

#include "Features/CameraCard/CardImportSheet.h"
#include "Features/CameraCard/CardScan.h"
#include "Features/Shared/ProgressRelay.h"
#include "Features/Shared/WorkProgress.h"
#include "Platform/SecurityScope.h"
#include "Store/ProjectStore.h"
#include "Support/CardIngest.h"

#include <QFileDialog>
#include <QProgressDialog>

CardImportFlow::CardImportFlow(ProjectStore& store, ListingLibrary& library, QWidget* window, QObject* parent)
    : CardImport(parent), m_store(store), m_library(library), m_window(window), m_volumes(&MediaVolumes::mounted)
{
}

// The sheet holds references to the same store and library but belongs to the window, so it is
// deleted here instead of being left to outlive this flow. The guarded pointer is null if the
// window has already deleted it.
CardImportFlow::~CardImportFlow()
{
    m_scan.cancel();
    delete m_sheet;
}

std::optional<QString> CardImportFlow::pickFolder(const QString& startFolder, const QString& message) const
{
    if (m_picker)
        return m_picker(startFolder, message);
    QFileDialog dialog(m_window, message, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Import"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

CardImportSheet* CardImportFlow::sheet() const
{
    return m_sheet;
}

void CardImportFlow::importFromCard()
{
    // One card at a time: the board or the reading already under way stays in front.
    if (m_sheet) {
        m_sheet->raise();
        m_sheet->activateWindow();
        return;
    }
    if (isScanning())
        return;

    const QList<CardIngest::Card> cards = CardIngest::detectCards(m_volumes());
    const QString prompt = cards.isEmpty() ? QStringLiteral("No card detected — pick your camera card or any folder of clips.")
                                           : QStringLiteral("Your card is selected — click Import to bring in its media.");
    // With several cards mounted the dialog opens at the first one; the user can still go to
    // another folder.
    const std::optional<QString> chosen = pickFolder(cards.isEmpty() ? CardScan::fallbackFolder() : cards.first().url, prompt);
    if (!chosen || chosen->isEmpty())
        return;
    const QString root = *chosen;
    const bool holdsAccess = SecurityScope::startAccess(root);

    // Both flags are reset before the task starts, as a cancel or a result refers to the newest
    // reading.
    m_scanDone = false;
    m_scanCancelled = false;
    // Without a window there is no progress dialog; setScanProgress then returns early.
    if (m_window) {
        m_scanProgress = new QProgressDialog(QStringLiteral("Reading the card…"), QStringLiteral("Cancel"), 0, 0, m_window);
        m_scanProgress->setWindowModality(Qt::WindowModal);
        m_scanProgress->setMinimumDuration(300);
        connect(m_scanProgress, &QProgressDialog::canceled, this, &CardImportFlow::cancelScan);
    }
    const ProgressRelay progress(this, [this](int done, int total) { setScanProgress(done, total); });
    m_scan = Tasks::shared().run(
        [root, progress](std::stop_token stop) {
            CardScan scan = CardScan::read(root, progress, stop);
            // The stop state is read after the scan, so a reading cut short is marked as cancelled
            // and its partial list is not taken for the whole card.
            return std::make_pair(std::move(scan), stop.stop_requested());
        },
        this, [this, holdsAccess](std::pair<CardScan, bool> result) { scanned(std::move(result.first), result.second, holdsAccess); });
}

void CardImportFlow::cancelScan()
{
    m_scanCancelled = true;
    m_scan.cancel();
}

void CardImportFlow::setScanProgress(int done, int total)
{
    // A count that arrives after the result must not touch the progress display again.
    if (!m_scanProgress || m_scanDone)
        return;
    WorkProgress::show(m_scanProgress,
                       QStringLiteral("Reading the card… ") + QString::number(done) + QStringLiteral(" of ") +
                           QString::number(total) + QStringLiteral(" files"),
                       done, total);
}

void CardImportFlow::scanned(CardScan scan, bool cancelled, bool holdsAccess)
{
    m_scanDone = true;
    // The worker's flag misses a cancel that comes after it has finished but before its result is
    // handled here; m_scanCancelled catches that one.
    cancelled = cancelled || m_scanCancelled;
    WorkProgress::end(m_scanProgress);
    if (cancelled || scan.clips.isEmpty()) {
        if (holdsAccess)
            SecurityScope::stopAccess(scan.root);
        if (!cancelled)
            emit message(QStringLiteral("No photos or clips found on “") + scan.cardName + QStringLiteral("”."));
        return;
    }

    // The root is copied first because the scan is moved into the sheet on the next line, while
    // the finished handler still needs the path.
    const QString root = scan.root;
    auto* sheet = new CardImportSheet(std::move(scan), m_store, m_library, m_clock ? m_clock : m_store.clock(), m_window);
    m_sheet = sheet;
    connect(sheet, &CardImportSheet::handedOver, this, &CardImportFlow::imported);
    connect(sheet, &QDialog::finished, this, [this, sheet, root, holdsAccess] {
        if (holdsAccess)
            SecurityScope::stopAccess(root);
        if (m_sheet == sheet)
            m_sheet = nullptr;
        // Deletion waits for the event loop: finished is emitted from inside the sheet's accept(),
        // and the sheet still emits handedOver after that.
        sheet->deleteLater();
    });
    sheet->open();
}
