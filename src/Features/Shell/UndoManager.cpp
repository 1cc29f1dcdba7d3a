/*
 * Keeps two stacks of steps, one to undo and one to redo, with the newest step last. run() takes a
 * step off one stack and sets the mode while its putBack runs; registerStep() reads that mode to
 * choose the stack, so an inverse registered meanwhile lands on the opposite side. Changes to the
 * stacks end in refreshActions(), which updates the menu texts and emits changed(). The menu's
 * actions offer the command to a focused text field before they turn to these stacks.
 */
#include "Features/Shell/UndoManager.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

UndoManager::UndoManager(QObject* parent)
    : QObject(parent)
{
}

void UndoManager::registerStep(const QString& name, std::function<void()> putBack, const QUuid& owner)
{
    Step step{name, std::move(putBack), owner};
    switch (m_mode) {
    case Mode::undoing: m_redo.append(std::move(step)); break;
    // The redo stack is left alone here, as further steps may still be waiting on it.
    case Mode::redoing: m_undo.append(std::move(step)); break;
    case Mode::idle:
        m_undo.append(std::move(step));
        m_redo.clear();
        break;
    }
    // Drops from the front, where the oldest steps are: at 101 steps, one goes.
    for (QList<Step>* side : {&m_undo, &m_redo})
        if (side->size() > maximumSteps)
            side->remove(0, side->size() - maximumSteps);
    refreshActions();
}

void UndoManager::removeSteps(const QUuid& owner)
{
    // Steps registered without an owner carry the null id, so without this check a null argument
    // would remove them all.
    if (owner.isNull())
        return;
    const auto owned = [&owner](const Step& step) { return step.owner == owner; };
    // Addition makes both removals run; a short-circuiting "or" would skip the redo side after a
    // hit on the undo side.
    if (m_undo.removeIf(owned) + m_redo.removeIf(owned) > 0)
        refreshActions();
}

void UndoManager::clear()
{
    m_undo.clear();
    m_redo.clear();
    refreshActions();
}

QString UndoManager::undoTitle() const
{
    return canUndo() && !m_undo.last().name.isEmpty() ? QStringLiteral("Undo %1").arg(m_undo.last().name)
                                                      : QStringLiteral("Undo");
}

QString UndoManager::redoTitle() const
{
    return canRedo() && !m_redo.last().name.isEmpty() ? QStringLiteral("Redo %1").arg(m_redo.last().name)
                                                      : QStringLiteral("Redo");
}

void UndoManager::undo() { run(m_undo, Mode::undoing); }

void UndoManager::redo() { run(m_redo, Mode::redoing); }

void UndoManager::run(QList<Step>& from, Mode mode)
{
    // A step whose putBack calls undo() or redo() itself has no effect there, since the mode is
    // not idle.
    if (from.isEmpty() || m_mode != Mode::idle)
        return;
    // Taken off the stack before it runs, because putBack may register, remove or clear steps and
    // so change the list.
    const Step step = from.takeLast();
    m_mode = mode;
    step.putBack();
    m_mode = Mode::idle;
    // Needed even when putBack registered nothing, as the taken step is gone from its stack.
    // Listeners of this signal find the mode idle again, unlike those of a signal sent from within
    // putBack.
    refreshActions();
}

QMenu* UndoManager::installEditMenu(QMenuBar& bar, QWidget& window)
{
    m_window = &window;
    auto* menu = new QMenu(QStringLiteral("&Edit"), &bar);
    const QList<QAction*> menus = bar.actions();
    // With two or more menus, Edit goes before the second; otherwise the null position appends it.
    bar.insertMenu(menus.size() > 1 ? menus[1] : nullptr, menu);
    m_undoAction = menu->addAction(undoTitle());
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redoAction = menu->addAction(redoTitle());
    m_redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (QAction* action : {m_undoAction.data(), m_redoAction.data()})
        action->setShortcutContext(Qt::WindowShortcut);
    // The stack is checked before m_beforeStep runs, so no view is brought forward when there is
    // nothing to undo.
    connect(m_undoAction, &QAction::triggered, this, [this] {
        if (textFieldTook(true) || !canUndo())
            return;
        if (m_beforeStep)
            m_beforeStep();
        undo();
    });
    connect(m_redoAction, &QAction::triggered, this, [this] {
        if (textFieldTook(false) || !canRedo())
            return;
        if (m_beforeStep)
            m_beforeStep();
        redo();
    });
    // A menu opened with a text field focused offers the field's own history.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        // Both entries are enabled even if the field can go only one way. The other one, when
        // chosen, falls through to the window's history and does nothing if that is empty.
        if (textFieldCan(true) || textFieldCan(false)) {
            m_undoAction->setText(QStringLiteral("Undo"));
            m_redoAction->setText(QStringLiteral("Redo"));
            m_undoAction->setEnabled(true);
            m_redoAction->setEnabled(true);
        } else {
            refreshActions();
        }
    });
    refreshActions();
    return menu;
}

void UndoManager::refreshActions()
{
    // Null until installEditMenu() has run and again once the menu is destroyed; the history works
    // without a menu.
    if (m_undoAction) {
        m_undoAction->setText(undoTitle());
        m_undoAction->setEnabled(canUndo());
    }
    if (m_redoAction) {
        m_redoAction->setText(redoTitle());
        m_redoAction->setEnabled(canRedo());
    }
    emit changed();
}

QWidget* UndoManager::focusedTextField() const
{
    // Asks the window, not the application, for its focus widget: the window still names the field
    // while an open menu has the keyboard.
    QWidget* focused = m_window ? m_window->focusWidget() : nullptr;
    if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QTextEdit*>(focused) ||
        qobject_cast<QPlainTextEdit*>(focused))
        return focused;
    return nullptr;
}

bool UndoManager::textFieldCan(bool undo) const
{
    QWidget* focused = focusedTextField();
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        return undo ? line->isUndoAvailable() : line->isRedoAvailable();
    // The two multi-line editors keep their history in the document, so that is what gets asked;
    // with no text field focused it stays null and the answer is false.
    const QTextDocument* document = nullptr;
    if (auto* text = qobject_cast<QTextEdit*>(focused))
        document = text->document();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused))
        document = plain->document();
    return document && (undo ? document->isUndoAvailable() : document->isRedoAvailable());
}

// A field with nothing of its own to put back leaves the keys to the window's history: a field
// that focus fell to after a button went grey must not swallow the undo of what that button did.
bool UndoManager::textFieldTook(bool undo) const
{
    if (!textFieldCan(undo))
        return false;
    QWidget* focused = focusedTextField();
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        undo ? line->undo() : line->redo();
    else if (auto* text = qobject_cast<QTextEdit*>(focused))
        undo ? text->undo() : text->redo();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused))
        undo ? plain->undo() : plain->redo();
    return true;
}
