#pragma once

#include "Services/Keychain/KeychainStore.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"

#include <QString>
#include <QUrl>

#include <expected>
#include <optional>
#include <stop_token>

class Defaults;
class KeyringAccess;

// The key test of the settings window and the onboarding sheet: a request to the provider that
// spends nothing (the speech service's user record, the language model's model list, the video
// provider's queue sent an empty job it refuses, then its balance). Blocking: run it on a worker.
// A key with a control character inside is refused before anything is sent.
class ProviderKeyCheck {
public:
    using Provider = KeychainStore::Provider;

    struct Hosts {
        QUrl elevenLabs;  // the API root, "/v1"
        QUrl anthropic;
        KlingVideoGenerator::Hosts fal;
    };
    // The hosts from settings, each falling back to the provider's own.
    static Hosts configured(const Defaults& defaults);

    explicit ProviderKeyCheck(Hosts hosts) : m_hosts(std::move(hosts)) {}

    // Passes with the account's balance in US dollars where the provider tells it (fal, when its
    // balance can be read), else none; fails with the user text of what went wrong.
    std::expected<std::optional<double>, QString> check(Provider provider, const QString& key,
                                                        std::stop_token stop = {}) const;

    // Stores the key; none when the keyring took it, else why not.
    static std::optional<QString> store(KeyringAccess& keys, Provider provider, const QString& key);

private:
    Hosts m_hosts;
};
