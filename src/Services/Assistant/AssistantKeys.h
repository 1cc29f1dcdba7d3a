#pragma once

#include "Services/Keychain/KeychainStore.h"

#include <QString>

#include <memory>
#include <optional>

// The assistant's way to the provider keys. `exists` and `key` wait for the keyring, so they run
// on workers; `isEnabled` reads the settings. A key read here only ever goes into its provider's
// request header: never shown, logged or kept.
class AssistantKeys {
public:
    using Provider = KeychainStore::Provider;

    virtual ~AssistantKeys() = default;

    virtual bool exists(Provider provider) = 0;
    virtual std::optional<QString> key(Provider provider) = 0;
    virtual bool isEnabled(Provider provider) const = 0;

    // The session's keyring and the providers' switches in the settings.
    static std::shared_ptr<AssistantKeys> keychain();
};
