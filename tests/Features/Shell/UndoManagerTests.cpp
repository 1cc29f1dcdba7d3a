/*
 * Checks the undo history by itself and then through the Edit menu of a real window. A step is a
 * named function that puts a value back, and steps registered while one is being undone go to the
 * redo side. In a window, a focused text field is served from its own history first, and the
 * shared history is used when the field has nothing left or the focus is elsewhere.
 */
#include "Features/Shell/UndoManager.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A counter whose every change registers the step that puts it back, as a snapshot would.
struct Counter {
    UndoManager& undo;
    int value = 0;

    // Undoing calls this method again with the old value, which registers the opposite step under
    // the same name. From 1 to 2, the undo step sets 1 and in doing so registers the step that
    // sets 2. The steps hold a pointer to this counter, so it must stay in place for as long as
    // they may run.
    void set(int next, const QString& name)
    {
        // Must be read before the assignment, or the step would put back the new value.
        const int before = value;
        value = next;
        undo.registerStep(name, [this, before, name] { set(before, name); });
    }
};

}  // namespace

TEST(UndoManagerTest, stepsRegisteredWhileUndoingBecomeRedoSteps)
{
    UndoManager undo;
    Counter counter{undo};
    counter.set(1, QStringLiteral("One"));
    counter.set(2, QStringLiteral("Two"));
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Two"));
    // With nothing to redo, the title is the bare word without a step name.
    EXPECT_EQ(undo.redoTitle(), QStringLiteral("Redo"));

    undo.undo();
    EXPECT_EQ(counter.value, 1);
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo One"));
    EXPECT_EQ(undo.redoTitle(), QStringLiteral("Redo Two"));
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_FALSE(undo.canUndo());

    undo.redo();
    undo.redo();
    EXPECT_EQ(counter.value, 2);
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Two"));
    EXPECT_FALSE(undo.canRedo());

    undo.undo();
    // At this point the value is 1 and "Two" could be redone. Setting 7 drops that step, and the
    // next undo returns to 1.
    counter.set(7, QStringLiteral("Seven"));  // a new step forgets what could be redone
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    EXPECT_EQ(counter.value, 1);
}

TEST(UndoManagerTest, anOwnersStepsGoWithItAndNothingElse)
{
    UndoManager undo;
    const QUuid editor = QUuid::createUuid();
    int putBack = 0;
    // The two steps add different amounts, so a total of 10 proves that this one ran and the
    // owner's did not.
    undo.registerStep(QStringLiteral("Other"), [&] { putBack += 10; });
    undo.registerStep(QStringLiteral("Mine"), [&] { ++putBack; }, editor);
    // Created after both steps are registered, so it counts only the signal from the removal.
    QSignalSpy changed(&undo, &UndoManager::changed);
    undo.removeSteps(editor);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Other"));
    undo.undo();
    EXPECT_EQ(putBack, 10);
    undo.undo();  // nothing left: nothing happens
    EXPECT_EQ(putBack, 10);
}

TEST(UndoManagerTest, theEditMenuFollowsTheHistoryAndAFocusedFieldKeepsItsOwnUndo)
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.menuBar()->addMenu(QStringLiteral("&Help"));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* field = new QLineEdit;
    auto* button = new QPushButton(QStringLiteral("Elsewhere"));
    layout->addWidget(field);
    layout->addWidget(button);
    window.setCentralWidget(content);
    UndoManager undo;
    // Both other menus already exist, so Edit has to be inserted between them rather than added at
    // the end.
    undo.installEditMenu(*window.menuBar(), window);
    QStringList titles;
    for (QAction* menu : window.menuBar()->actions())
        titles.append(menu->text());
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Help"}));
    EXPECT_FALSE(undo.undoAction()->isEnabled());
    EXPECT_EQ(undo.undoAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(undo.redoAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    Counter counter{undo};
    counter.set(3, QStringLiteral("Reorder"));
    EXPECT_TRUE(undo.undoAction()->isEnabled());
    EXPECT_EQ(undo.undoAction()->text(), QStringLiteral("Undo Reorder"));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("abc"));
    // Triggering the action reaches the field as the shortcut would: the typed letters go in one
    // step and the counter stays at 3.
    undo.undoAction()->trigger();
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(counter.value, 3) << "the field's own history served";
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    EXPECT_EQ(counter.value, 3);
    // A field with nothing left of its own to undo leaves Edit > Undo to the window's history.
    field->setText(QString());
    // Setting the text from code clears a line edit's own history, so this undo reaches the
    // counter. The redo after it brings the value back to 3 for the shortcut checks.
    undo.undoAction()->trigger();
    EXPECT_EQ(counter.value, 0);
    undo.redo();

    // A button has no history of its own, so from here the same keys act on the window's history.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(counter.value, 0);
    EXPECT_EQ(undo.redoAction()->text(), QStringLiteral("Redo Reorder"));
    QTest::keyClick(button, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(counter.value, 3);
}
