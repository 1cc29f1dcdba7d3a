#pragma once

#include "Services/Keychain/KeychainStore.h"

#include <QString>

#include <memory>
#include <optional>

// The settings window's way to the provider keys in the keyring. Every call blocks on the
// keyring (which may ask the user to unlock it), so run it on a worker, never on the interface
// thread. A key read here is only ever sent to its provider or written back: never shown or logged.
class KeyringAccess {
public:
    using Provider = KeychainStore::Provider;

    virtual ~KeyringAccess() = default;

    // Whether the product or the legacy service holds an item for the provider.
    virtual bool exists(Provider provider) = 0;
    // The provider's key under the product service, else the legacy one, copied into the product
    // service on the way; none when absent, empty or unreadable.
    virtual std::optional<QString> key(Provider provider) = 0;
    // Stores the key trimmed under the product service; a blank key removes the stored one.
    virtual bool write(Provider provider, const QString& key) = 0;
    // Why no keyring can be reached, or none when one can.
    virtual std::optional<QString> unavailableReason() = 0;

    // The session's Secret Service keyring.
    static std::shared_ptr<KeyringAccess> system();
};
