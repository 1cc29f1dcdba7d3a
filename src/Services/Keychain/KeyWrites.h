#pragma once

#include <QObject>
#include <QString>

// Tells whoever caches what the keyring holds that a provider key was written or removed, so a
// cache is renewed on every write instead of asking the keyring at each look. The one instance
// lives on the main thread; it may be told from any thread, and its signal arrives queued there.
class KeyWrites : public QObject {
    Q_OBJECT
public:
    static KeyWrites& instance();
    static void announce(const QString& account);

signals:
    void written(const QString& account);

private:
    KeyWrites() = default;
};
