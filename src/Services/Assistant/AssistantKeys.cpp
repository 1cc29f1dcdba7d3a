#include "Services/Assistant/AssistantKeys.h"

namespace {

class KeychainAssistantKeys final : public AssistantKeys {
public:
    bool exists(Provider provider) override
    {
        // Without a reachable keyring nothing is stored as far as the assistant is concerned.
        return !KeychainStore::unavailableReason() && KeychainStore::exists(KeychainStore::account(provider));
    }
    std::optional<QString> key(Provider provider) override { return KeychainStore::apiKey(provider); }
    bool isEnabled(Provider provider) const override { return KeychainStore::isEnabled(provider); }
};

}  // namespace

std::shared_ptr<AssistantKeys> AssistantKeys::keychain()
{
    return std::make_shared<KeychainAssistantKeys>();
}
