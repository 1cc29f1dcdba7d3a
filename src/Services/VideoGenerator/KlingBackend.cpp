#include "Services/VideoGenerator/KlingBackend.h"

#include "Platform/Defaults.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"

namespace KlingBackend {

std::unique_ptr<VideoGenerator> liveGenerator()
{
    if (!KeychainStore::isEnabled(KeychainStore::Provider::fal))
        return nullptr;
    // The store falls back to the older service and copies a key found only there.
    const std::optional<QString> key = KeychainStore::falAPIKey();
    if (!key || key->trimmed().isEmpty())
        return nullptr;
    const Defaults& defaults = Defaults::standard();
    return std::make_unique<KlingVideoGenerator>(*key, KlingQualities::current(defaults), QStringLiteral("kling"),
                                                 KlingVideoGenerator::configuredHosts(defaults));
}

}  // namespace KlingBackend
