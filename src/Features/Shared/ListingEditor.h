#pragma once

#include "Features/Shared/EditorState.h"
#include "Features/Shared/TrimWindowTarget.h"
#include "Models/Listing/RenderFormat.h"

#include <QWidget>

#include <functional>

class ProjectStore;
class SpendLedger;
class UndoManager;
struct Project;

// What the panels inside a listing's editor (its media grids, film strips and inspector panels)
// need of the editor they sit in, so that they need not know the editor itself. Main thread.
class ListingEditor : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The listing as the store has it now; null once it is gone.
    virtual const Project* listing() const = 0;
    // Changes the listing; refused (false) once the editor's host holds another listing or none.
    virtual bool write(const std::function<void(Project&)>& change) = 0;
    // The window's history for snapshot steps (`ListingSnapshotUndo`); none in a window without one.
    virtual UndoManager* undoManager() const = 0;
    virtual ProjectStore& store() const = 0;

    virtual const EditorState& state() const = 0;
    // Every change of the state goes through here, so that what is on screen follows it.
    virtual void editState(const std::function<void(EditorState&)>& change) = 0;

    // The month's spending, once the window has given it; none before.
    virtual SpendLedger* ledger() const = 0;
    // The render road of one lane, as the editor's render control starts it.
    virtual void startRenderFlow(RenderFormatLane lane) = 0;

signals:
    // A clip's trim window is asked for; sent one turn after the request.
    void trimWindowRequested(const TrimWindowTarget& target);
    // What is on screen was brought in line with the listing and the state.
    void refreshed();
};
