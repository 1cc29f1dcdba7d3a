#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The one channel for menu commands and other named notifications: whoever can act on a name
// listens for it while it is on screen; a name nobody listens to has no effect.
class CommandBus : public QObject {
    Q_OBJECT
public:
    static CommandBus& shared();

    // Delivered synchronously, on the posting thread, to every listener.
    void post(const QString& name, const QVariant& payload = {});

signals:
    void posted(const QString& name, const QVariant& payload);
};
