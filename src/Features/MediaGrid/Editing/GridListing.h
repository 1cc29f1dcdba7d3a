#pragma once

#include "Features/MediaGrid/MediaGridView.h"

#include <QString>

class ProjectStore;
class UndoManager;
struct Project;

// The editing side's road to the grid's listing: read and written through the grid's binding
// (which refuses once the editor has moved on), and undone as whole-listing snapshots on the
// grid's history, the window's or the grid's own.
class GridListing {
public:
    using Change = std::function<void(Project&)>;

    GridListing(MediaGridBinding binding, UndoManager& history);

    // The listing as the store has it now; null once it is gone.
    const Project* listing() const;
    bool write(const Change& change);
    // Pushes a step that puts `snapshot` back; the caller has decided that something changed.
    void registerUndo(const QString& name, const Project& snapshot);
    UndoManager& undoManager() const { return m_history; }
    ProjectStore& store() const { return *m_binding.store; }

private:
    MediaGridBinding m_binding;
    UndoManager& m_history;
};
