#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;
class QButtonGroup;

// How every check box, switch, radio button and checkable segment of the window acts: on its
// checked state, however that changed. A pointer or a key sends `clicked`, but a screen reader's
// Toggle calls toggle(), which sends `toggled` alone, so a control that listens to `clicked`
// shows a change it never acts on. What a view shows of the stored state goes through show(),
// which the act never hears: a refresh writes nothing, so it can neither loop back through the
// store nor record an undo step. Main thread.
namespace CheckedState {

// `act` gets the new state each time the user changes `button`'s; gone with `context`.
void onChange(QAbstractButton* button, QObject* context, std::function<void(bool)> act);

// `act` gets the id of the button the user checks in `group` (exclusive), as ids are given to
// QButtonGroup::addButton; gone with `context`.
void onChoice(QButtonGroup* group, QObject* context, std::function<void(int)> act);

// Shows `checked` on `button` without acting on it.
void show(QAbstractButton* button, bool checked);

}  // namespace CheckedState
