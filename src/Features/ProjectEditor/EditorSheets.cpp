/*
 * Compares the editor's state with what is on screen and opens what is missing. `follow` makes one
 * pass over sheets, alerts and overlays; requests are flags, optional texts or a toast token. Name
 * sheets and alerts are held in slots and handed-over sheets in `m_handed`, so a request still
 * standing does not open a second surface. Closing frees the slot or entry and then edits the
 * state, which calls for another `follow`.
 */
#include "Features/ProjectEditor/EditorSheets.h"

#include "Features/ProjectEditor/BusyOverlay.h"
#include "Features/ProjectEditor/EditorAlerts.h"
#include "Features/Shared/EditorState.h"
#include "Features/ProjectEditor/EditorToast.h"
#include "Features/Shared/NameInputSheet.h"
#include "Models/Listing/Project.h"
#include "Models/Presets/Preset.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"


#include <algorithm>
#include <utility>

EditorSheets::EditorSheets(EditorCommandTarget& target, ProjectStore& store, SpendLedger* ledger, QWidget* editor,
                           QObject* parent)
    : QObject(parent)
    , m_target(target)
    , m_store(store)
    , m_ledger(ledger)
    , m_editor(editor)
    , m_busy(new BusyOverlay(editor))
    , m_toast(new EditorToast(editor))
{
    // The opener is looked up when Escape is pressed, so openers set after construction, or
    // replaced later, are the ones used.
    m_busy->setOnStop([this] {
        if (m_openers.stopWaiting)
            m_openers.stopWaiting();
    });
    connect(m_toast, &EditorToast::expired, this, [this] {
        // Only the toast shown last clears the state; a newer one has its own time.
        if (m_target.state().aiToastToken == m_toastToken)
            reset([](EditorState& state) { state.aiToast.reset(); });
    });
}

EditorSheets::~EditorSheets()
{
    // The sheets are children of the editor, not of this object, and their closing callbacks hold
    // `this`, so they must not outlive it. A slot whose sheet has already gone is null, and
    // deleting null does nothing. The casts give the list a single element type.
    for (QDialog* open : {static_cast<QDialog*>(m_savePreset), static_cast<QDialog*>(m_customLabel),
                          static_cast<QDialog*>(m_budget), static_cast<QDialog*>(m_error),
                          static_cast<QDialog*>(m_smartTrim), static_cast<QDialog*>(m_mediaAdded)})
        delete open;
}

void EditorSheets::setOpeners(Openers openers)
{
    m_openers = std::move(openers);
}

int EditorSheets::cutVideoCount(const Project& listing, RenderFormat format)
{
    // Stills do not count: a cut of three videos and two stills gives 3.
    const QList<ProjectPhoto> cut = listing.media(format);
    return int(std::ranges::count(cut, MediaKind::video, &ProjectPhoto::kind));
}

void EditorSheets::follow()
{
    // Putting a request back changes the state, which asks to follow again: this pass reads it.
    if (m_following)
        return;
    const Project* listing = m_target.listing();
    if (!listing)
        return;
    m_following = true;
    // Openers may change the listing during the pass, so all steps work from one copy rather than
    // from the target's pointer.
    const Project current = *listing;
    followSheets(m_target.state(), current);
    followAlerts(m_target.state(), current);
    followOverlays(m_target.state());
    m_following = false;
}

void EditorSheets::reset(const std::function<void(EditorState&)>& change)
{
    m_target.editState(change);
}

// Builds the callback for a closing surface. It keeps a reference to the slot, so `slot` must be a
// member of this object, not a local. `putBack` undoes the request that opened the surface.
template <class Surface>
std::function<void()> EditorSheets::closing(QPointer<Surface>& slot, std::function<void(EditorState&)> putBack)
{
    // The surface deletes itself later; a request made before then gets a surface of its own.
    return [this, &slot, putBack = std::move(putBack)] {
        // The slot is freed first because putting the request back can lead straight to `follow`.
        // With the slot still taken, a new request found in that pass would be skipped.
        slot = nullptr;
        reset(putBack);
    };
}

void EditorSheets::handOver(Handed sheet, bool EditorState::*request, bool hasOpener,
                            const std::function<void(Closed)>& open)
{
    // With no opener the flag stays up and nothing is marked as handed over, so a later `follow`
    // can still answer the request once an opener is set.
    if (!(m_target.state().*request) || !hasOpener || m_handed.contains(sheet))
        return;
    // Marked before the call, so that an opener which calls `closed` at once finds its entry to
    // remove and the request is put back.
    m_handed.insert(sheet);
    // The opener's side keeps `closed` and may call it after this object has gone, hence the
    // guarded pointer. A repeated call with nothing handed over finds no entry and leaves the
    // state alone.
    QPointer<EditorSheets> self(this);
    open([self, sheet, request] {
        if (!self || !self->m_handed.remove(sheet))
            return;
        self->reset([request](EditorState& state) { state.*request = false; });
    });
}

void EditorSheets::followSheets(const EditorState& state, const Project& listing)
{
    const QUuid id = listing.id;
    const RenderFormatLane lane = state.renderLane;
    const bool autoPreview = state.autoPreviewOnOpen;
    const RenderFormat format = state.editingFormat;
    // The answer belongs to the sheet it opens, and to no sheet a later road opens.
    const bool overBudgetAllowed = std::exchange(m_overBudgetAllowed, false);
    handOver(Handed::render, &EditorState::showRenderSheet, bool(m_openers.renderSheet), [&](Closed closed) {
        m_openers.renderSheet(id, lane, autoPreview, overBudgetAllowed, std::move(closed));
    });
    handOver(Handed::preflight, &EditorState::showPreflightSheet, bool(m_openers.preflight),
             [&](Closed closed) { m_openers.preflight(listing, std::move(closed)); });
    handOver(Handed::propertyLookup, &EditorState::showPropertyLookup, bool(m_openers.propertyLookup),
             [&](Closed closed) { m_openers.propertyLookup(id, std::move(closed)); });
    handOver(Handed::clipSetup, &EditorState::showClipStudio, bool(m_openers.clipSetup),
             [&](Closed closed) { m_openers.clipSetup(id, format, std::move(closed)); });

    openNameSheet(m_savePreset, &EditorState::showSavePresetSheet, QStringLiteral("Save Preset"),
                  QStringLiteral("Preset name (e.g. \"Luxury slow pace\")"), QString(), [this](const QString& name) {
                      // Asked for again at saving, since the listing may have changed or gone
                      // while the sheet was open. The preset is made from the listing as it stands
                      // then; if it is gone, nothing is stored.
                      const Project* now = m_target.listing();
                      if (!now)
                          return;
                      QList<Preset> presets = m_store.presets();
                      presets.append(Preset::make(name, *now));
                      m_store.setPresets(std::move(presets));
                  });
    // The field starts with the current label. Saving goes through `write`, which changes nothing
    // when the listing has gone.
    openNameSheet(m_customLabel, &EditorState::showCustomLabelSheet, QStringLiteral("Custom Label"),
                  QStringLiteral("Label text (e.g. \"Price Improved\")"), listing.headlineLabel, [this](const QString& label) {
                      m_target.write([&label](Project& project) { project.headlineLabel = label; });
                  });
}

// The pointer to member lets one function serve both name sheets: it reads the flag to decide on
// opening and lowers the same flag on closing.
void EditorSheets::openNameSheet(QPointer<QDialog>& slot, bool EditorState::*request, const QString& title,
                                 const QString& prompt, const QString& name, std::function<void(const QString&)> onSave)
{
    if (!(m_target.state().*request) || slot)
        return;
    auto* sheet = new NameInputSheet(title, prompt, name, std::move(onSave), m_editor);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // `finished` comes for accepting and for cancelling alike, so the flag goes down either way.
    connect(sheet, &QDialog::finished, this, closing(slot, [request](EditorState& state) { state.*request = false; }));
    slot = sheet;
    // `open` returns at once, with the sheet window-modal, so the slot has to be filled by now for
    // later passes to see it.
    sheet->open();
}

void EditorSheets::followAlerts(const EditorState& state, const Project& listing)
{
    if (state.showBudgetWarning && !m_budget) {
        const SpendLedger::MonthBudget month = m_ledger ? m_ledger->thisMonth() : SpendLedger::MonthBudget();
        m_budget = EditorAlerts::budgetWarning(
            m_editor, month.budget, month.spent,
            [this] {
                // Set before the state changes, because raising the flag can run `follow` at once
                // and that pass must already find the answer. The budget flag is still up then,
                // but `m_budget` is filled, so no second warning opens.
                m_overBudgetAllowed = true;
                reset([](EditorState& s) { s.showRenderSheet = true; });
            },
            closing(m_budget, [](EditorState& s) { s.showBudgetWarning = false; }));
    }
    if (state.aiError && !m_error)
        m_error = EditorAlerts::somethingWentWrong(m_editor, *state.aiError,
                                                   closing(m_error, [](EditorState& s) { s.aiError.reset(); }));
    if (state.showSmartTrimConfirm && !m_smartTrim)
        m_smartTrim = EditorAlerts::smartTrim(
            m_editor, cutVideoCount(listing, state.editingFormat),
            m_openers.runSmartTrim ? std::function<void()>([this] {
                if (m_openers.runSmartTrim)
                    m_openers.runSmartTrim();
            })
                                   : std::function<void()>(),
            closing(m_smartTrim, [](EditorState& s) { s.showSmartTrimConfirm = false; }));
    if (state.addMediaMessage && !m_mediaAdded)
        m_mediaAdded = EditorAlerts::mediaAdded(m_editor, *state.addMediaMessage,
                                                closing(m_mediaAdded, [](EditorState& s) { s.addMediaMessage.reset(); }));
}

void EditorSheets::followOverlays(const EditorState& state)
{
    // `follow` runs after unrelated changes too, so the overlay is touched only when its message
    // differs.
    if (state.aiBusyMessage != m_busy->message())
        m_busy->setMessage(state.aiBusyMessage);
    if (!state.aiToast) {
        if (m_toast->message())
            m_toast->clear();
    } else if (state.aiToastToken != m_toastToken || !m_toast->message()) {
        m_toastToken = state.aiToastToken;
        m_toast->show(*state.aiToast);
    }
}
