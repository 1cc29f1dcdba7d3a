/*
 * Teaches a listing editor to open the clip setup sheet. install() replaces one opener in the
 * editor's set; when called, that opener gathers the sheet's services, adds the batch panel and
 * shows the sheet without blocking. The sheet and its panel use the same render queue, the one of
 * the listing, and batch preparation runs in the editor, whose state is passed back to the panel
 * on each refresh.
 */
#include "App/ClipSetupOpener.h"

#include "Features/CameraMotion/CameraMotionSheet.h"
#include "Features/ClipSetup/Batch/ClipBatchPanel.h"
#include "Features/ClipSetup/ClipSetupSheet.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorSheets.h"
#include "Features/ProjectEditor/PrepareAll.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Services/Composition/ClipRenderQueues.h"
#include "Platform/FileViewer.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/LanguageModel/AIControls.h"
#include "Services/LanguageModel/ClaudeTagger.h"
#include "Services/VideoGenerator/APIErrorHelp.h"
#include "Support/AppPaths.h"
#include "Support/DiagnosticsReport.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QPointer>

namespace ClipSetupOpener {

namespace {

// Blocks in exec() until the user decides. Cancelling, or accepting with nothing selected, gives
// nullopt, so a caller can tell "no folder" from a path.
std::optional<QString> chooseExportFolder(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Choose a folder for this cut’s rendered AI clips."));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Export Here"));
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

// The sheet's batch rows, driving the editor's own Prepare All so that the Factory panel and the
// sheet show one run.
void attachBatchPanel(ClipSetupSheet& sheet, ProjectEditorView& editor, const QUuid& listingID)
{
    ClipBatchPanel::Services batch;
    batch.defaults = &editor.store().defaults();
    batch.queue = &ClipRenderQueues::shared().queue(listingID);
    batch.ledger = editor.ledger();
    batch.clock = editor.store().clock();
    batch.cacheDirectory = AppPaths::renderCache();
    // This and the next check are functions, not stored answers, so a switch or key changed while
    // the sheet is open counts the next time they are asked.
    batch.cameraMovesOn = [] { return AIControls::isEnabled(AIControls::Feature::cameraMoves); };
    // Both are required: a stored key alone does not count while the provider is switched off.
    batch.languageModelReady = [] {
        using KeychainStore::Provider;
        return ClaudeTagger::anthropicSwitchedOn() && KeychainStore::exists(KeychainStore::account(Provider::anthropic));
    };
    batch.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    batch.chooseFolder = chooseExportFolder;
    batch.reveal = [](const QString& folder) { FileViewer::reveal(folder); };
    // The callbacks below hold the editor through this guarded pointer and do nothing once it is
    // gone.
    QPointer<ProjectEditorView> view(&editor);
    batch.prepareAll = [view] {
        if (view)
            PrepareAll::of(*view).run();
    };
    auto* panel = new ClipBatchPanel(sheet, StoredListing(editor.store(), listingID), std::move(batch));
    // Passes the editor's preparation state to the panel. With 3 of 8 clips done, progress is the
    // pair (3, 8); when the editor has no prepProgress it stays nullopt, which the panel can tell
    // apart from (0, 0).
    const auto follow = [panel, view] {
        if (!view)
            return;
        const EditorState& state = view->state();
        std::optional<std::pair<int, int>> progress;
        if (state.prepProgress)
            progress = std::pair{state.prepProgress->done, state.prepProgress->total};
        panel->setPrepareState(state.conformRunning, progress, state.conformResult);
    };
    // With the panel as context, the connection ends when the panel is deleted, so follow never
    // uses a dead panel.
    QObject::connect(&editor, &ListingEditor::refreshed, panel, follow);
}

}  // namespace

void install(ProjectEditorView& editor)
{
    // Starts from the openers already set, because the whole set is handed back at the end:
    // building a fresh one would lose the others.
    EditorSheets::Openers openers = editor.actions()->sheets()->openers();
    openers.clipSetup = [view = QPointer<ProjectEditorView>(&editor)](const QUuid& listingID, RenderFormat format,
                                                                      std::function<void()> closed) {
        // closed() is called here too, so the caller hears back even when no sheet can be opened.
        if (!view) {
            closed();
            return;
        }
        ProjectStore& store = view->store();
        ClipSetupSheet::Services services;
        services.queue = &ClipRenderQueues::shared().queue(listingID);
        services.ledger = view->ledger();
        // A key counts only while its provider is switched on.
        services.providerKeyStored = [] {
            using KeychainStore::Provider;
            return KeychainStore::isEnabled(Provider::fal) && KeychainStore::exists(KeychainStore::account(Provider::fal));
        };
        services.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
        services.supportAddress = DiagnosticsReport::supportAddress();
        services.providerName = APIErrorHelp::displayName(AIService::fal);
        services.appVersion = QCoreApplication::applicationVersion();
        services.cacheDirectory = AppPaths::renderCache();
        // Captures the store by reference and the listing's id by value, so the store must outlive
        // the sheet. The move editor's parent is whatever widget the sheet passes in.
        services.moveEditor = [&store, listingID](const QUuid& photoID, QWidget* parent) -> QDialog* {
            return new CameraMotionSheet(StoredListing(store, listingID), photoID, parent);
        };
        auto* sheet = new ClipSetupSheet(StoredListing(store, listingID), format, std::move(services), view);
        // The sheet deletes itself on closing; nothing here keeps a pointer to it.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        attachBatchPanel(*sheet, *view, listingID);
        // finished is emitted for accepting and rejecting alike, so closed() runs whichever way
        // the user ends the dialog. It is connected before open(), so no ending is missed.
        QObject::connect(sheet, &QDialog::finished, sheet, [closed = std::move(closed)] { closed(); });
        sheet->open();
    };
    editor.actions()->setOpeners(std::move(openers));
}

}  // namespace ClipSetupOpener
