/*
 * Turns the model's room verdicts into the Ririv cut. `run` raises the smartPicking flag, analyses
 * a copy of the listing in a task and hands the verdicts to `apply`, which writes the film and
 * pushes an undo step. Success and failure both end as a note in the editor's state, set together
 * with the lowering of the flag.
 */
#include "Features/Inspector/Style/RirivSmartPick.h"

#include "Features/Shared/ListingEditor.h"
#include "Features/Shared/ListingSnapshotUndo.h"
#include "Platform/Defaults.h"
#include "Platform/Tasks.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Support/SpendLedger.h"

#include <QPointer>

#include <algorithm>

namespace RirivSmartPick {

QString pickedNote(int picked, int benched)
{
    QString note = QStringLiteral("Picked %1 shot%2, SOP order").arg(picked).arg(picked == 1 ? "" : "s");
    if (benched > 0)
        note += QStringLiteral(" \u00B7 %1 benched (\u23CE brings any back)").arg(benched);
    return note;
}

QString unclassifiedNote()
{
    return QStringLiteral("Claude couldn't classify these shots \u2014 the cut is unchanged.");
}

QString apply(ListingEditor& editor, const ClaudeTagger::Verdicts& verdicts)
{
    const Project* listing = editor.listing();
    if (!listing)
        return unclassifiedNote();
    // A copy, because the write below changes the listing behind the pointer, while undo and the
    // still count need the old state.
    const Project before = *listing;
    const QList<QUuid> order = ClaudeTagger::smartPickOrder(before.photos, verdicts, minimumShots);
    if (order.isEmpty())
        return unclassifiedNote();
    editor.write([&](Project& project) { project.setFilm(order, RenderFormat::ririv9x16); });
    // A pick that leaves the listing equal to its old state pushes no undo step.
    if (const Project* after = editor.listing(); after && *after != before && editor.undoManager())
        ListingSnapshotUndo::push(*editor.undoManager(), editor.store(), before, undoName,
                                  editor.state().smartPickUndoToken);
    const auto stills = std::ranges::count_if(before.photos, [](const ProjectPhoto& item) {
        return item.kind != MediaKind::video;
    });
    // With 11 stills and 8 picked, 3 are benched; the floor of 0 keeps a negative count out of the
    // note.
    return pickedNote(int(order.size()), std::max(0, int(stills) - int(order.size())));
}

void run(ListingEditor& editor, SpendLedger& ledger)
{
    const Project* listing = editor.listing();
    if (!listing || editor.state().smartPicking)
        return;
    // Raised before the task starts, so a second call returns early until the callback lowers it.
    editor.editState([](EditorState& state) { state.smartPicking = true; });
    // The ledger may be destroyed while the analysis runs; the pointer then turns null and booking
    // is skipped.
    QPointer<SpendLedger> book(&ledger);
    Tasks::shared().run(
        [project = *listing](std::stop_token stop) {
            return ClaudeTagger::analyseRooms(project, ClaudeConnection::saved(Defaults::standard()),
                                              ClaudeTagger::anthropicSwitchedOn, stop);
        },
        &editor,
        [editor = &editor, book](std::expected<ClaudeTagger::RoomAnalysis, ClaudeError> analysis) {
            QString note;
            if (!analysis) {
                note = analysis.error().description();
            } else {
                // Booked before the pick, so the spend counts even when the verdicts yield no
                // order.
                if (book)
                    ClaudeTagger::bookAndApply(*analysis, editor->store(), *book);
                note = apply(*editor, analysis->verdicts);
            }
            editor->editState([&](EditorState& state) {
                state.smartPicking = false;
                state.smartPickNote = note;
            });
        });
}

}  // namespace RirivSmartPick
