/*
 * Joins the editor view to the services around it. Toolbar signals and menu commands end in the
 * same methods here, which read and change the listing and state through the view. Stills export
 * works from construction on, while adding media waits for `setLibrary` and the month's budget for
 * `setLedger`. Access to the listing's folders is taken at construction and renewed after media is
 * added.
 */
#include "Features/ProjectEditor/EditorActions.h"

#include "Features/Shared/EditorState.h"
#include "Features/ProjectEditor/EditorToolbar.h"
#include "Features/ProjectEditor/MediaAdder.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Features/ProjectEditor/RenderStart.h"
#include "Features/ProjectEditor/StillsExporter.h"
#include "Models/Listing/Project.h"
#include "Platform/AccessSession.h"
#include "Services/Library/ListingLibrary.h"
#include "Support/SpendLedger.h"


// The sheets and the commands receive this object while it is still being built. The exporter,
// sheets and commands are its children and are deleted with it.
EditorActions::EditorActions(ProjectEditorView& editor, ProjectStore& store, CommandBus& bus)
    : QObject(&editor)
    , m_editor(editor)
    , m_exporter(new StillsExporter(&editor, this))
    , m_sheets(new EditorSheets(*this, store, nullptr, &editor, this))
    , m_commands(new EditorCommands(bus, *this, this))
{
    connect(m_exporter, &StillsExporter::finished, this, &EditorActions::showResult);

    EditorToolbar* toolbar = editor.toolbar();
    // The toolbar has ended text editing by the time it asks.
    connect(toolbar, &EditorToolbar::addMediaRequested, this, &EditorActions::addMedia);
    connect(toolbar, &EditorToolbar::exportPhotosRequested, this, &EditorActions::exportPhotos);
    connect(toolbar, &EditorToolbar::renderRequested, this, &EditorActions::startRenderFlow);
    connect(&editor, &ProjectEditorView::refreshed, m_sheets, &EditorSheets::follow);

    // The listing opens: its folders are reached while the editor is open.
    renewFolderAccess();
}

EditorActions::~EditorActions() = default;

// A null library and any second call are ignored, so the adder and its connections are made once.
void EditorActions::setLibrary(ListingLibrary* library)
{
    if (!library || m_library)
        return;
    m_library = library;
    m_adder = new MediaAdder(library->importer(), &m_editor, this);
    // New media may come from folders the current access session does not cover.
    connect(m_adder, &MediaAdder::added, this, &EditorActions::renewFolderAccess);
    connect(m_adder, &MediaAdder::finished, this, &EditorActions::showResult);
    // A listing never looked at on this device has its shot tags read, then its photos classified.
    const Project* project = listing();
    if (project && !project->visionPassAt)
        library->tags().detectTags(project->id, true);
}

// Unlike the library, the ledger can be replaced or cleared later; the sheets are told each time.
void EditorActions::setLedger(SpendLedger* ledger)
{
    m_ledger = ledger;
    m_sheets->setLedger(ledger);
}

// Asked of the view on each call, so a null result means no listing at that moment. Callers here
// check for it.
const Project* EditorActions::listing() const
{
    return m_editor.listing();
}

const EditorState& EditorActions::state() const
{
    return m_editor.state();
}

void EditorActions::editState(const std::function<void(EditorState&)>& change)
{
    m_editor.editState(change);
}

bool EditorActions::write(const std::function<void(Project&)>& change)
{
    return m_editor.write(change);
}

// Without a probe this answers false.
bool EditorActions::isRendering() const
{
    return m_rendering && m_rendering();
}

void EditorActions::startRenderFlow(RenderFormatLane lane)
{
    // A field still being edited commits into the listing before the sheet reads it.
    EditorToolbar::endTextEditing();
    // Fetched only after text editing has ended, since that commit can change the listing.
    const Project* project = listing();
    if (!project)
        return;
    // The start works on a copy, so it does not depend on the view's listing while the state is
    // being edited.
    const Project current = *project;
    const SpendLedger::MonthBudget month = m_ledger ? m_ledger->thisMonth() : SpendLedger::MonthBudget();
    editState([&](EditorState& state) { RenderStart::start(state, current, lane, month.budget, month.spent); });
}

void EditorActions::addMedia()
{
    // `m_adder` is null until the library is given, so a request before that does nothing.
    if (m_adder && listing())
        m_adder->addMedia(m_editor.listingID());
}

void EditorActions::exportPhotos()
{
    if (const Project* project = listing())
        m_exporter->exportStills(*project);
}

void EditorActions::renewFolderAccess()
{
    const Project* project = listing();
    if (!project)
        return;
    // Covers all of the listing's folders, not just new ones, because this session takes the place
    // of the old one in the state.
    std::shared_ptr<AccessSession> session = AccessSession::make(project->allFolderRefs());
    editState([&session](EditorState& state) { state.folderAccess = std::move(session); });
}

// The exporter and the adder share this one message, so a later result replaces an earlier one.
void EditorActions::showResult(const QString& message)
{
    editState([&message](EditorState& state) { state.addMediaMessage = message; });
}
