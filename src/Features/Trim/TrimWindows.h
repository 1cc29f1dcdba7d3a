#pragma once

#include "Features/Shared/TrimWindowTarget.h"

#include <QObject>
#include <QPointer>

#include <memory>

class ProjectStore;
class QWidget;
class UndoManager;

// The "Trim Clip" windows: one per target, opened or brought forward on request. Their "Trim
// Edits", "Reset Clip" and "Delete Clip" steps go on `undo`, the main window's history, and
// stay there after the window is gone. Main thread.
class TrimWindows : public QObject {
    Q_OBJECT
public:
    TrimWindows(ProjectStore& store, UndoManager* undo, QObject* parent = nullptr);
    ~TrimWindows() override;

    // The window of the target, new or already open.
    QWidget* open(const TrimWindowTarget& target);
    QWidget* window(const TrimWindowTarget& target) const;
    int count() const;

private:
    ProjectStore& m_store;
    QPointer<UndoManager> m_undo;
    std::vector<std::pair<TrimWindowTarget, QPointer<QWidget>>> m_windows;
};
