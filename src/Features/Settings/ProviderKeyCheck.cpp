#include "Features/Settings/ProviderKeyCheck.h"

#include "Features/Settings/KeyringAccess.h"
#include "Features/Settings/ProviderKeyText.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeFrame.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"

ProviderKeyCheck::Hosts ProviderKeyCheck::configured(const Defaults& defaults)
{
    return {ElevenLabsClient::configuredBase(defaults), ClaudeConnection::configuredBase(defaults),
            KlingVideoGenerator::configuredHosts(defaults)};
}

std::expected<std::optional<double>, QString> ProviderKeyCheck::check(Provider provider, const QString& typed,
                                                                      std::stop_token stop) const
{
    const auto key = ProviderKeyText::cleaned(typed);
    if (!key)
        return std::unexpected(key.error());
    // Nothing is sent without a key: a pass would store the empty text, which removes a saved
    // key the keyring merely would not hand out. The language model's check words this itself.
    if (key->isEmpty() && provider != Provider::anthropic)
        return std::unexpected(QStringLiteral("No key to test: type one, or unlock the keyring so the saved key can be read."));
    switch (provider) {
    case Provider::elevenLabs:
        if (auto passed = ElevenLabsClient::validateKey(*key, m_hosts.elevenLabs, stop); !passed)
            return std::unexpected(passed.error().description());
        return std::nullopt;
    case Provider::anthropic: {
        ClaudeConnection connection;
        connection.base = m_hosts.anthropic;
        connection.key = [k = *key] { return std::optional<QString>(k); };
        if (auto passed = ClaudeFrame::validateKey(*key, connection, stop); !passed)
            return std::unexpected(passed.error().description());
        return std::nullopt;
    }
    case Provider::fal: {
        // The queue refuses the empty job (422) once it has accepted the key, so nothing is
        // queued or billed; the balance is only an extra, and a key without billing rights or a
        // billing host that answers badly is still a good key.
        if (auto passed = KlingVideoGenerator::validateKey(*key, m_hosts.fal, stop); !passed)
            return std::unexpected(passed.error().description());
        return KlingVideoGenerator::fetchBalance(*key, m_hosts.fal, stop).value_or(std::nullopt);
    }
    }
    return std::nullopt;
}

std::optional<QString> ProviderKeyCheck::store(KeyringAccess& keys, Provider provider, const QString& key)
{
    if (keys.write(provider, key))
        return std::nullopt;
    return keys.unavailableReason().value_or(QStringLiteral("The keyring did not take the key."));
}
