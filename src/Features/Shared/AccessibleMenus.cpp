#include "Features/Shared/AccessibleMenus.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>

namespace AccessibleMenus {
namespace {

const char* const hookedProperty = "quintaraClosesWhenRun";

// Each menu, the first time it shows, hides itself when one of its items (or of a menu opened
// from it, which Qt announces up the chain) runs while it is still open. Chosen by pointer or
// keys, the menus are already hidden by then and nothing more happens.
class MenuHook : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || menu->property(hookedProperty).toBool())
            return false;
        menu->setProperty(hookedProperty, true);
        QObject::connect(menu, &QMenu::triggered, menu, [menu] {
            if (menu->isVisible())
                menu->hide();
        });
        return false;
    }
};

}  // namespace

void install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new MenuHook(qApp));
}

}  // namespace AccessibleMenus
