#pragma once

#include "Services/Keychain/KeychainStore.h"

#include <QString>

#include <memory>
#include <optional>

class Defaults;

// The providers' saved keys and on/off switches as the ledger panels see them. `exists` and
// `key` wait for the keyring (which may ask the user to unlock it), so they run on workers; the
// switches are settings, read and written on the main thread.
class ProviderKeys {
public:
    using Provider = KeychainStore::Provider;

    virtual ~ProviderKeys() = default;

    virtual bool exists(Provider provider) = 0;
    virtual std::optional<QString> key(Provider provider) = 0;
    virtual bool isEnabled(Provider provider) const = 0;
    virtual void setEnabled(Provider provider, bool on) = 0;

    // The keyring, and the switches in the settings every AI feature reads.
    static std::shared_ptr<ProviderKeys> keychain(Defaults& defaults);
};
