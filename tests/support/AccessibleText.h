#pragma once

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QString>
#include <QWidget>

// Text put into a field the two ways an assistive tool does, with no key or pointer event: the
// editable text interface's replacement of the whole text (AT-SPI's SetTextContents), or the
// interface's value. False when the field offers neither.
namespace AccessibleText {

enum class Road { replaceText, setValue };

inline bool set(QWidget* field, const QString& text, Road road = Road::replaceText)
{
    QAccessibleInterface* face = field ? QAccessible::queryAccessibleInterface(field) : nullptr;
    if (!face)
        return false;
    if (road == Road::setValue) {
        face->setText(QAccessible::Value, text);
        return true;
    }
    QAccessibleEditableTextInterface* editable = face->editableTextInterface();
    QAccessibleTextInterface* shown = face->textInterface();
    if (!editable || !shown)
        return false;
    editable->replaceText(0, shown->characterCount(), text);
    return true;
}

}  // namespace AccessibleText
