#include "App/ClipSetupOpener.h"

#include "Features/CameraMotion/CameraMotionSheet.h"
#include "Features/ClipSetup/ClipSetupSheet.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorSheets.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Services/Composition/ClipRenderQueues.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/VideoGenerator/APIErrorHelp.h"
#include "Support/AppPaths.h"
#include "Support/DiagnosticsReport.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>

namespace ClipSetupOpener {

void install(ProjectEditorView& editor)
{
    EditorSheets::Openers openers = editor.actions()->sheets()->openers();
    openers.clipSetup = [view = QPointer<ProjectEditorView>(&editor)](const QUuid& listingID, RenderFormat format,
                                                                      std::function<void()> closed) {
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
        services.moveEditor = [&store, listingID](const QUuid& photoID, QWidget* parent) -> QDialog* {
            return new CameraMotionSheet(StoredListing(store, listingID), photoID, parent);
        };
        auto* sheet = new ClipSetupSheet(StoredListing(store, listingID), format, std::move(services), view);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(sheet, &QDialog::finished, sheet, [closed = std::move(closed)] { closed(); });
        sheet->open();
    };
    editor.actions()->setOpeners(std::move(openers));
}

}  // namespace ClipSetupOpener
