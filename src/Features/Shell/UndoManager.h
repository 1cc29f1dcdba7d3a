#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The undo history of one window. A step is a name and what puts the change back; a step
// registered while a step is being undone becomes the redo step, and one registered while
// redoing becomes the undo step again, so a step that records its own inverse can go back and
// forth. Any other new step clears what could be redone. Each side keeps its newest
// `maximumSteps`, since every step may hold a whole listing. Main thread only.
class UndoManager : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maximumSteps = 100;

    explicit UndoManager(QObject* parent = nullptr);

    // `owner` lets a view take back its own steps when it goes away; null owns nothing.
    void registerStep(const QString& name, std::function<void()> putBack, const QUuid& owner = {});
    void removeSteps(const QUuid& owner);
    void clear();

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    bool isUndoing() const { return m_mode == Mode::undoing; }
    bool isRedoing() const { return m_mode == Mode::redoing; }
    // The menu's texts: "Undo Reorder", or "Undo" alone for a step without a name or none at all.
    QString undoTitle() const;
    QString redoTitle() const;

    void undo();
    void redo();

    // An Edit menu after the first menu of `bar`, with Undo (Ctrl+Z) and Redo (Shift+Ctrl+Z) for
    // this history. While a text field of `window` has the focus, the field's own history serves.
    QMenu* installEditMenu(QMenuBar& bar, QWidget& window);
    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }
    // Runs before a step chosen from the menu or its keys is put back, so the window can first
    // bring back the view whose change it is: a hidden change is one the user cannot see undone.
    void setBeforeStep(std::function<void()> reveal) { m_beforeStep = std::move(reveal); }

signals:
    void changed();

private:
    enum class Mode { idle, undoing, redoing };
    struct Step {
        QString name;
        std::function<void()> putBack;
        QUuid owner;
    };

    void run(QList<Step>& from, Mode mode);
    void refreshActions();
    QWidget* focusedTextField() const;
    // True when the window's focused text field took the command.
    bool textFieldCan(bool undo) const;
    bool textFieldTook(bool undo) const;

    QList<Step> m_undo;
    QList<Step> m_redo;
    Mode m_mode = Mode::idle;
    QPointer<QWidget> m_window;
    QPointer<QAction> m_undoAction;
    QPointer<QAction> m_redoAction;
    std::function<void()> m_beforeStep;
};
