#pragma once

#include <QString>
#include <QUuid>

#include <functional>

class ListingEditor;
class ProjectStore;
class UndoManager;
struct Project;

// Every undoable edit of a listing is one whole-listing snapshot: the caller copies the listing
// before it changes it and then pushes the copy. Performing the step puts the copy back through
// the store and pushes the listing it replaced under the same name, so undo and redo alternate
// without limit. Nothing is compared here: whether a change happened is the caller's decision.
//
// A step holds no view, only the store, so it stays performable after the view that made it is
// gone. `owner` lets a caller take its steps back when its history should not outlive it.
namespace ListingSnapshotUndo {
void push(UndoManager& undo, ProjectStore& store, const Project& snapshot, const QString& name,
          const QUuid& owner = {});

// Changes the editor's listing as one step of its window's history, when it changed at all.
// Answers whether the write was taken.
bool write(ListingEditor& editor, const QString& name, const std::function<void(Project&)>& change);
}
