/*
 * Marks a line field with a dynamic property while show() sets its text, so the textChanged sent
 * from within setText() does not reach the act.
 */
#include "Features/Shared/EditedText.h"

#include <QLineEdit>

namespace {

constexpr char kShowingText[] = "quintaraEditedTextShowing";

bool isShowingText(const QLineEdit* field)
{
    return field && field->property(kShowingText).toBool();
}

}  // namespace

namespace EditedText {

void onChange(QLineEdit* field, QObject* context, std::function<void(const QString&)> act)
{
    QObject::connect(field, &QLineEdit::textChanged, context, [field, act = std::move(act)](const QString& text) {
        if (!isShowingText(field))
            act(text);
    });
}

void show(QLineEdit* field, const QString& text)
{
    if (!field || field->text() == text)
        return;
    // A nested show() on the same field leaves the mark for the outermost call to clear.
    const bool outer = !isShowingText(field);
    field->setProperty(kShowingText, true);
    field->setText(text);
    if (outer)
        field->setProperty(kShowingText, QVariant());
}

}  // namespace EditedText
