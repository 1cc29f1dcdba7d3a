#pragma once

#include "Features/Ledger/ProviderConnection.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"

#include <QUrl>

#include <memory>
#include <stop_token>

class ProviderKeys;

// The key test of one provider against its own API host from the settings. Each check spends
// nothing: the speech provider's user and subscription calls, the language model's model list,
// and the video provider's balance request (never a submission to its queue). Blocking: run it on
// a worker. A failure keeps the provider's error text, to show why.
class ProviderChecks {
public:
    using Provider = KeychainStore::Provider;

    struct Hosts {
        QUrl elevenLabs;  // the API root, "/v1"
        QUrl anthropic;
        KlingVideoGenerator::Hosts fal;
    };
    static Hosts configured(const Defaults& defaults);

    explicit ProviderChecks(Hosts hosts) : m_hosts(std::move(hosts)) {}

    // Reads the provider's key and checks it.
    KeyCheck run(Provider provider, ProviderKeys& keys, std::stop_token stop) const;
    KeyCheck check(Provider provider, const QString& key, std::stop_token stop) const;

private:
    Hosts m_hosts;
};
