#include "Features/Shell/WindowCloseKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace WindowCloseKey {
namespace {

// The desktop's own Close binding is Ctrl+W alone under X11, yet people coming from other desktops
// press Ctrl+F4 for the same thing: both close.
bool isCloseKey(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Close))
        return true;
    return key.key() == Qt::Key_F4 && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

class CloseKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isCloseKey(*key))
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!window || !closes(*window))
            return false;
        // A held key closes one window, not every one that comes forward after it.
        if (!key->isAutoRepeat())
            window->close();
        return true;
    }
};

}  // namespace

void install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new CloseKeyFilter(qApp));
}

bool closes(const QWidget& window)
{
    if (!window.isWindow() || !window.isVisible() || qobject_cast<const QMainWindow*>(&window))
        return false;
    switch (window.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool: return true;
    default: return false;
    }
}

}  // namespace WindowCloseKey
