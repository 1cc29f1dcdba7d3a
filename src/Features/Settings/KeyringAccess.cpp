/*
 * Forwards each call to the static KeychainStore functions, turning the provider into its account
 * where one is expected. The object holds no state of its own, so system() can create a new one
 * per call.
 */
#include "Features/Settings/KeyringAccess.h"

namespace {

class SystemKeyring final : public KeyringAccess {
public:
    bool exists(Provider provider) override { return KeychainStore::exists(KeychainStore::account(provider)); }
    std::optional<QString> key(Provider provider) override { return KeychainStore::apiKey(provider); }
    bool write(Provider provider, const QString& key) override
    {
        return KeychainStore::write(key, KeychainStore::account(provider));
    }
    std::optional<QString> unavailableReason() override { return KeychainStore::unavailableReason(); }
};

}  // namespace

std::shared_ptr<KeyringAccess> KeyringAccess::system()
{
    return std::make_shared<SystemKeyring>();
}
