#pragma once

#include "Platform/Clock.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/OnDeviceLanguageModel.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"

#include <QString>

#include <memory>

class Defaults;
class Tasks;

// Where the voice-over and music panels get their keys, models and clock. The key sources wait
// for the keyring, so they are only ever called on a worker. The live set reads the keyring, the
// system's on-device model and the store's clock; a test hands the panels its own.
struct AudioProviders {
    ElevenLabsClient::KeySource elevenLabsKey = ElevenLabsClient::keychainKeySource();
    ClaudeConnection::KeySource anthropicKey = [] { return KeychainStore::anthropicAPIKey(); };
    std::shared_ptr<OnDeviceLanguageModel> onDevice = OnDeviceLanguageModel::system();
    std::shared_ptr<Clock> clock;  // none: the store's

    // The user's provider switch, read from these settings ("provider.enabled.<raw value>").
    static bool isEnabled(const Defaults& defaults, KeychainStore::Provider provider);
    // Generations wait minutes on their provider, so they run on a small pool of their own.
    static Tasks& generationPool();

    // What a switched-off or keyless provider is told, for the thing it would have made.
    static QString switchedOffText(const QString& purpose);
    static QString missingKeyText(const QString& purpose);
};
