/*
 * Implements the ProviderKeys interface with KeychainStore for the keys and Defaults for the
 * on/off switches, which are stored apart from the keys.
 */
#include "Features/Ledger/ProviderKeys.h"

#include "Platform/Defaults.h"

namespace {

class KeychainKeys final : public ProviderKeys {
public:
    explicit KeychainKeys(Defaults& defaults) : m_defaults(defaults) {}

    bool exists(Provider provider) override { return KeychainStore::exists(KeychainStore::account(provider)); }
    std::optional<QString> key(Provider provider) override { return KeychainStore::apiKey(provider); }
    bool isEnabled(Provider provider) const override
    {
        // A provider whose switch was never stored counts as on.
        return m_defaults.boolValue(KeychainStore::enabledDefaultsKey(provider)).value_or(true);
    }
    void setEnabled(Provider provider, bool on) override
    {
        m_defaults.setBool(KeychainStore::enabledDefaultsKey(provider), on);
    }

private:
    // Held by reference, so the Defaults must outlive every shared owner of this object.
    Defaults& m_defaults;
};

}  // namespace

std::shared_ptr<ProviderKeys> ProviderKeys::keychain(Defaults& defaults)
{
    return std::make_shared<KeychainKeys>(defaults);
}
