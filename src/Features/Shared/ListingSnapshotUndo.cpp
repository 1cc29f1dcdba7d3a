/*
 * Records whole-listing snapshots as undo steps. write goes through the editor and hands push the
 * listing as it was before the change; once performed, a step calls push itself, so the chain
 * carries on without write.
 */
#include "Features/Shared/ListingSnapshotUndo.h"

#include "Features/Shared/ListingEditor.h"
#include "Features/Shell/UndoManager.h"
#include "Models/Listing/Project.h"
#include "Store/ProjectStore.h"

#include <QAction>
#include <QPointer>

#include <algorithm>

void ListingSnapshotUndo::push(UndoManager& undo, ProjectStore& store, const Project& snapshot, const QString& name,
                               const QUuid& owner)
{
    // The step can outlive both objects, so it holds them weakly and does nothing once either is
    // gone.
    QPointer<UndoManager> history(&undo);
    QPointer<ProjectStore> liveStore(&store);
    undo.registerStep(
        name,
        [history, liveStore, snapshot, name, owner] {
            if (!history || !liveStore)
                return;
            // Read before the restore: it is what the opposite step puts back. A listing deleted
            // meanwhile leaves the snapshot itself, so the opposite step logs the skip again.
            const QList<Project>& projects = liveStore->projects();
            const auto found = std::ranges::find(projects, snapshot.id, &Project::id);
            const Project current = found != projects.end() ? *found : snapshot;
            liveStore->restore(snapshot);
            push(*history, *liveStore, current, name, owner);
        },
        owner);
}

bool ListingSnapshotUndo::write(ListingEditor& editor, const QString& name, const std::function<void(Project&)>& change)
{
    const Project* now = editor.listing();
    if (!now)
        return false;
    // A copy, because the comparison below needs the listing as it was before the write.
    const Project before = *now;
    if (!editor.write(change))
        return false;
    const Project* after = editor.listing();
    // A write that leaves the listing equal to its copy adds no step, yet still answers true.
    if (UndoManager* undo = editor.undoManager(); undo && after && !(*after == before))
        push(*undo, editor.store(), before, name);
    return true;
}
