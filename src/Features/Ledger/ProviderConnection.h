#pragma once

#include "Platform/EnumTable.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"

#include <QColor>
#include <QString>
#include <QUrl>

#include <optional>

class Defaults;

// What the connection panel knows of one provider's key.
enum class KeyStatus { missing, untested, ok, failed, unreadable };

template <>
struct EnumTraits<KeyStatus> {
    static constexpr EnumEntry<KeyStatus> entries[] = {
        {KeyStatus::missing, "missing", "No key"},   {KeyStatus::untested, "untested", "Saved"},
        {KeyStatus::ok, "ok", "Connected"},          {KeyStatus::failed, "failed", "Failed"},
        {KeyStatus::unreadable, "unreadable", "Re-authorize"},
    };
};

// How much credit a gauge shows is left.
enum class Fuel { ample, low, critical };

struct FuelGauge {
    double fill = 0;  // the filled share of the bar, 0 to 1
    Fuel zone = Fuel::ample;
    QString label;

    bool operator==(const FuelGauge&) const = default;

    static QColor colorOf(Fuel zone);
    // Characters left of the speech provider's allowance; the limit is above 0.
    static FuelGauge characters(const ElevenLabsClient::Usage& usage);
    // Dollars left on the video provider's account, and how many 5-second clips they buy.
    static FuelGauge dollars(double balanceUSD, double dollarsPerClip);
};

// What one key test found for one provider.
struct KeyCheck {
    enum class Result {
        keyUnread,  // no key came out of the keyring
        passed,
        failed,
    };
    Result result = Result::keyUnread;
    bool itemExists = false;  // keyUnread: whether the keyring still holds an item for it
    std::optional<ElevenLabsClient::Usage> usage;
    std::optional<double> balanceUSD;
    QString reason;  // failed: why, in the provider error texts' words
};

// One row of the connection panel: a provider's key status, its on/off switch and the credit
// figures of its last successful check, with the rules that move them.
struct ProviderConnection {
    using Provider = KeychainStore::Provider;

    Provider provider = Provider::elevenLabs;
    KeyStatus status = KeyStatus::missing;
    bool on = true;
    std::optional<ElevenLabsClient::Usage> usage;
    std::optional<double> balanceUSD;
    QString failure;  // why the last test failed, while the status is failed

    bool operator==(const ProviderConnection&) const = default;

    // "ElevenLabs", "Claude", "Kling".
    static QString title(Provider provider);
    // What the provider is used for.
    static QString detail(Provider provider);
    // The provider's billing page on the host from settings (https only), else its own host.
    static QUrl billingURL(Provider provider, const Defaults& defaults);
    static QString billingBaseKey(Provider provider);

    // Saved but switched off: shown as off whatever its status.
    bool isOff() const { return status != KeyStatus::missing && !on; }
    QString statusText() const;
    QColor dotColor() const;
    // The header's dot: gray whenever the switch is off, even without a key.
    QColor summaryDotColor() const;
    static QColor colorOf(KeyStatus status);
    // The credit gauge shown under the row, if any.
    std::optional<FuelGauge> gauge(double dollarsPerClip) const;

    // Re-derived from the keyring without reading the key: a passed check stands, anything else
    // saved is untested again.
    void refresh(bool itemExists, bool enabled);
    // A test result; a switched-off provider is never tested and keeps everything.
    void apply(const KeyCheck& check);
    // After the keys were read again to let the keyring ask the user.
    void reauthorized(bool itemExists, bool keyRead);
};
