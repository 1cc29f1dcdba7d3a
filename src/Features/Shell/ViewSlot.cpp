/*
 * Makes a bare container with a margin-free layout, and empties it while keeping its name and
 * layout for the next view.
 */
#include "Features/Shell/ViewSlot.h"

#include <QVBoxLayout>
#include <QWidget>

namespace ViewSlot {

QWidget* make(const QString& name, QWidget* parent)
{
    auto* slot = new QWidget(parent);
    slot->setObjectName(name);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return slot;
}

void clear(QWidget& slot)
{
    // Deletion waits for the event loop, so a view may cause its own removal from one of its
    // handlers; until then it is still a child of the slot.
    for (QWidget* view : slot.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        view->deleteLater();
}

}  // namespace ViewSlot
