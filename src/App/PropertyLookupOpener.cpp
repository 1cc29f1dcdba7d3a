/*
 * Adds a property lookup opener to an editor, which assembles the sheet from a web page, a facts
 * form and a browser link. The sheet receives the page and the form as factories that take the
 * parent widget. Edits in the form go through the editor's binding, and the store's change signal
 * brings the result back into the form.
 */
#include "App/PropertyLookupOpener.h"

#include "App/WebLookupModule.h"

#include "Features/Inspector/FormSection.h"
#include "Features/Inspector/ListingFactsEditor.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorSheets.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Features/PropertyLookup/PropertyLookupSheet.h"
#include "Store/ProjectStore.h"

#include <QDesktopServices>
#include <QPointer>
#include <QVBoxLayout>

namespace PropertyLookupOpener {

// The editor's other openers are copied first and set again with this one, so the order of the
// installers does not matter.
void install(ProjectEditorView& editor)
{
    EditorSheets::Openers openers = editor.actions()->sheets()->openers();
    openers.propertyLookup = [view = QPointer<ProjectEditorView>(&editor)](const QUuid& listingID,
                                                                          std::function<void()> closed) {
        if (!view) {
            closed();
            return;
        }
        // Capturing this reference by reference binds the store itself, not the local name, so the
        // factory can use it after the opener returns; the store must outlive the sheet.
        ProjectStore& store = view->store();
        PropertyLookupSheet::Parts parts;
        parts.page = [](QWidget* parent) { return WebLookupModule::page(parent); };
        parts.facts = [view, &store, listingID](QWidget* parent) -> QWidget* {
            auto* section = new FormSection(QString(), parent);
            auto* facts = new ListingFactsEditor(ListingBinding::of(*view), *section);
            facts->setParent(section);
            // The signal reports changes to any listing, so others are filtered out by id. With
            // the facts editor as context, the connection ends when it is destroyed.
            QObject::connect(&store, &ProjectStore::listingChanged, facts, [facts, listingID](const QUuid& id) {
                if (id == listingID)
                    facts->refresh();
            });
            // The signal tells only of later changes, so the form is filled once here.
            facts->refresh();
            return section;
        };
        parts.openInBrowser = [](const QUrl& url) { QDesktopServices::openUrl(url); };
        auto* sheet = new PropertyLookupSheet(store, listingID, LookupHosts::configured(store.defaults()),
                                              std::move(parts), view);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(sheet, &QDialog::finished, sheet, [closed = std::move(closed)] { closed(); });
        sheet->open();
    };
    editor.actions()->setOpeners(std::move(openers));
}

}  // namespace PropertyLookupOpener
