/*
 * Separates the user's changes from the view's own by a dynamic property that show() sets on the
 * button while it changes the state; the handlers read it and stay quiet.
 */
#include "Features/Shared/CheckedState.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

constexpr char kShowing[] = "quintaraCheckedStateShowing";

bool isShowing(const QAbstractButton* button)
{
    return button && button->property(kShowing).toBool();
}

}  // namespace

namespace CheckedState {

void onChange(QAbstractButton* button, QObject* context, std::function<void(bool)> act)
{
    QObject::connect(button, &QAbstractButton::toggled, context, [button, act = std::move(act)](bool checked) {
        if (!isShowing(button))
            act(checked);
    });
}

void onChoice(QButtonGroup* group, QObject* context, std::function<void(int)> act)
{
    QObject::connect(group, &QButtonGroup::idToggled, context, [group, act = std::move(act)](int id, bool checked) {
        // An exclusive group reports the button going off as well as the one going on; the latter
        // alone is a choice.
        if (checked && !isShowing(group->button(id)))
            act(id);
    });
}

void show(QAbstractButton* button, bool checked)
{
    if (!button || button->isChecked() == checked)
        return;
    // If a slot calls show() again on this button, the outermost call clears the mark.
    const bool outer = !isShowing(button);
    button->setProperty(kShowing, true);
    button->setChecked(checked);
    if (outer)
        button->setProperty(kShowing, QVariant());
}

}  // namespace CheckedState
