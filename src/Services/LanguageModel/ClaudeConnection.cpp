/*
 * Builds the connection from settings, with a key source that reads the keyring when called.
 * usable adds the checks a caller wants before starting work, while saved makes none.
 */
#include "Services/LanguageModel/ClaudeConnection.h"

#include "Platform/Defaults.h"
#include "Services/Keychain/KeychainStore.h"

#include <limits>

std::expected<ClaudeConnection, ClaudeError> ClaudeConnection::usable(const Defaults& defaults)
{
    ClaudeConnection connection = saved(defaults);
    // Asked before the key source is called, so the key of a switched-off provider is not read.
    if (!KeychainStore::isEnabled(KeychainStore::Provider::anthropic))
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::missingKey));
    const std::optional<QString> key = connection.key ? connection.key() : std::nullopt;
    if (!key || key->isEmpty())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::missingKey));
    return connection;
}

QUrl ClaudeConnection::configuredBase(const Defaults& defaults)
{
    return QUrl(defaults.stringValue(baseKey).value_or(QStringLiteral("https://api.anthropic.com")));
}

int ClaudeConnection::configuredMaxImages(const Defaults& defaults)
{
    // Falls back for 0, negatives and values too large for int: 3000000000 gives 100, not a
    // wrapped number.
    const qint64 stored = defaults.intValue(maxImagesKey).value_or(standardMaxImages);
    return stored > 0 && stored <= std::numeric_limits<int>::max() ? static_cast<int>(stored) : standardMaxImages;
}

ClaudeConnection ClaudeConnection::saved(const Defaults& defaults)
{
    return {configuredBase(defaults), [] { return KeychainStore::anthropicAPIKey(); }, {},
            configuredMaxImages(defaults)};
}

std::chrono::milliseconds ClaudeConnection::timeout(std::chrono::milliseconds wanted) const
{
    // A cap only shortens: 50 ms turns a 120 second wish into 50 ms, and 0 means no cap.
    return timeoutCap.count() > 0 ? std::min(wanted, timeoutCap) : wanted;
}
