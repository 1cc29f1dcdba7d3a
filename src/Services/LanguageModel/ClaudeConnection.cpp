#include "Services/LanguageModel/ClaudeConnection.h"

#include "Platform/Defaults.h"
#include "Services/Keychain/KeychainStore.h"

QUrl ClaudeConnection::configuredBase(const Defaults& defaults)
{
    return QUrl(defaults.stringValue(baseKey).value_or(QStringLiteral("https://api.anthropic.com")));
}

ClaudeConnection ClaudeConnection::saved(const Defaults& defaults)
{
    return {configuredBase(defaults), [] { return KeychainStore::anthropicAPIKey(); }, {}};
}

std::chrono::milliseconds ClaudeConnection::timeout(std::chrono::milliseconds wanted) const
{
    return timeoutCap.count() > 0 ? std::min(wanted, timeoutCap) : wanted;
}
