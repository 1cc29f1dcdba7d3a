#pragma once

#include "Features/Shared/TrimWindowTarget.h"
#include "Features/Trim/TrimSheet.h"

#include <QWidget>

class ProjectStore;
class QLabel;
class QStackedLayout;
class UndoManager;

// The content of one "Trim Clip" window: the trim sheet of its target's clip, bound to the
// listing in the store by id. When the listing leaves the store the window stays and says
// "This listing is no longer open." instead. Main thread.
class TrimWindowHost : public QWidget {
    Q_OBJECT
public:
    TrimWindowHost(const TrimWindowTarget& target, ProjectStore& store, UndoManager* undo, QWidget* parent = nullptr);

    const TrimWindowTarget& target() const { return m_target; }
    // Null once the listing is gone.
    TrimSheet* sheet() const { return m_sheet; }
    bool showsGoneMessage() const;

    // The sheet's visit ends: its changes go on the main window's history.
    void finish();

signals:
    void closeRequested();

private:
    void follow();
    const Project* listing() const;

    TrimWindowTarget m_target;
    ProjectStore& m_store;
    UndoManager* m_undo;
    QStackedLayout* m_pages = nullptr;
    QLabel* m_gone = nullptr;
    TrimSheet* m_sheet = nullptr;
};
