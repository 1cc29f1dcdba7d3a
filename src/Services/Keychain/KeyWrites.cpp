/*
 * Creates the one hub on first use, moves it to the application's thread and emits written() there
 * through a queued call, so announce() does not wait for listeners.
 */
#include "Services/Keychain/KeyWrites.h"

#include <QCoreApplication>
#include <QMetaObject>

KeyWrites& KeyWrites::instance()
{
    static KeyWrites* hub = [] {
        auto* made = new KeyWrites;
        if (QCoreApplication* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *hub;
}

void KeyWrites::announce(const QString& account)
{
    KeyWrites& hub = instance();
    QMetaObject::invokeMethod(&hub, [&hub, account] { emit hub.written(account); }, Qt::QueuedConnection);
}
