/*
 * Answers the provider switch, hands out the shared generation pool and words the refusals.
 */
#include "Features/Inspector/Audio/AudioProviders.h"

#include "Platform/Defaults.h"
#include "Platform/Tasks.h"

bool AudioProviders::isEnabled(const Defaults& defaults, KeychainStore::Provider provider)
{
    // A provider with no stored setting counts as switched on.
    return defaults.boolValue(KeychainStore::enabledDefaultsKey(provider)).value_or(true);
}

Tasks& AudioProviders::generationPool()
{
    // Built on the first call and shared by every later caller.
    static Tasks pool(2);
    return pool;
}

QString AudioProviders::switchedOffText(const QString& purpose)
{
    // The purpose ends the sentence, so it comes without its own full stop.
    return QStringLiteral("ElevenLabs is switched off in Settings (Ctrl+,). Turn it on to generate ") + purpose
        + u'.';
}

QString AudioProviders::missingKeyText(const QString& purpose)
{
    return QStringLiteral("No ElevenLabs API key is set. Add one in Settings (Ctrl+,) to generate ") + purpose + u'.';
}
