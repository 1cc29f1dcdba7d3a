#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;

// How every line field whose text is kept acts: on its text, however it changed. Typing, pasting
// and an input method send `textEdited`, but a screen reader's SetTextContents and Qt's own
// accessible interface call setText(), which sends `textChanged` alone, so a field that listens
// to `textEdited` shows text it never keeps. What a view shows of the stored text goes through
// show(), which the act never hears: a load or an undo writes nothing, so it can neither loop
// back through the store nor record an undo step. Main thread.
namespace EditedText {

// `act` gets the field's text each time the user changes it; gone with `context`.
void onChange(QLineEdit* field, QObject* context, std::function<void(const QString&)> act);

// Shows `text` in `field` without acting on it. Text already shown is left alone, with its
// cursor and selection, so a refresh while the user types does not move the cursor.
void show(QLineEdit* field, const QString& text);

}  // namespace EditedText
