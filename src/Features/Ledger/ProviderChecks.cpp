#include "Features/Ledger/ProviderChecks.h"

#include "Features/Ledger/ProviderKeys.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeFrame.h"

ProviderChecks::Hosts ProviderChecks::configured(const Defaults& defaults)
{
    return {ElevenLabsClient::configuredBase(defaults), ClaudeConnection::configuredBase(defaults),
            KlingVideoGenerator::configuredHosts(defaults)};
}

KeyCheck ProviderChecks::run(Provider provider, ProviderKeys& keys, std::stop_token stop) const
{
    const std::optional<QString> key = keys.key(provider);
    if (!key || key->trimmed().isEmpty())
        return {KeyCheck::Result::keyUnread, keys.exists(provider), {}, {}};
    return check(provider, *key, stop);
}

KeyCheck ProviderChecks::check(Provider provider, const QString& key, std::stop_token stop) const
{
    KeyCheck outcome;
    outcome.itemExists = true;
    outcome.result = KeyCheck::Result::failed;
    // A failure keeps the provider's own wording of why: no answer, a refused key, or its reply.
    const auto fail = [&outcome](const QString& why) { outcome.reason = why; };
    switch (provider) {
    case Provider::elevenLabs:
        if (const auto valid = ElevenLabsClient::validateKey(key, m_hosts.elevenLabs, stop)) {
            outcome.result = KeyCheck::Result::passed;
            if (auto usage = ElevenLabsClient::usage(key, m_hosts.elevenLabs, stop))
                outcome.usage = *usage;
        } else {
            fail(valid.error().description());
        }
        break;
    case Provider::anthropic: {
        ClaudeConnection connection;
        connection.base = m_hosts.anthropic;
        connection.key = [key] { return std::optional<QString>(key); };
        if (const auto valid = ClaudeFrame::validateKey(key, connection, stop))
            outcome.result = KeyCheck::Result::passed;
        else
            fail(valid.error().description());
        break;
    }
    case Provider::fal:
        // The key is checked on the queue, whose refusal of the empty job queues and bills
        // nothing; the balance is an extra that a key without billing rights may not see.
        if (const auto valid = KlingVideoGenerator::validateKey(key, m_hosts.fal, stop)) {
            outcome.result = KeyCheck::Result::passed;
            outcome.balanceUSD = KlingVideoGenerator::fetchBalance(key, m_hosts.fal, stop).value_or(std::nullopt);
        } else {
            fail(valid.error().description());
        }
        break;
    }
    return outcome;
}
