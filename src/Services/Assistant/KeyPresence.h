#pragma once

#include "Services/Assistant/AssistantKeys.h"

#include <QObject>

#include <array>
#include <memory>

class Tasks;

// Which provider keys are stored, as the assistant's views and voice see it without asking the
// keyring at each look: asked on a worker at `refresh` and after every key write, and read
// from here. Until the keyring has answered, and when it cannot be reached, no key is stored.
// Main thread.
class KeyPresence : public QObject {
    Q_OBJECT
public:
    using Provider = KeychainStore::Provider;

    KeyPresence(std::shared_ptr<AssistantKeys> keys, Tasks& tasks, QObject* parent = nullptr);

    bool has(Provider provider) const { return m_present[index(provider)]; }
    AssistantKeys& keys() const { return *m_keys; }
    const std::shared_ptr<AssistantKeys>& sharedKeys() const { return m_keys; }

public slots:
    void refresh();

signals:
    // Some key's presence is now known to differ from what was cached.
    void changed();

private:
    static size_t index(Provider provider) { return size_t(provider); }

    std::shared_ptr<AssistantKeys> m_keys;
    Tasks& m_tasks;
    std::array<bool, 3> m_present{false, false, false};
};
