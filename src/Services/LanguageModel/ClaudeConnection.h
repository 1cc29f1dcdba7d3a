#pragma once

#include "Services/LanguageModel/ClaudeError.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

class Defaults;

// Where the hosted language model is reached and where its key comes from. The key is asked for
// at each call and never kept.
struct ClaudeConnection {
    using KeySource = std::function<std::optional<QString>()>;

    static inline const QString baseKey = QStringLiteral("provider.anthropic.apiBase");
    // The most pictures one request may carry; the provider refuses a larger request outright.
    static inline const QString maxImagesKey = QStringLiteral("provider.anthropic.maxImagesPerRequest");
    static constexpr int standardMaxImages = 100;

    QUrl base;      // scheme and host only
    KeySource key;  // none or empty: no key saved
    // When set, no request waits longer than this; tests shorten the clients' own time-outs.
    std::chrono::milliseconds timeoutCap{0};
    int maxImagesPerRequest = standardMaxImages;  // at least 1

    // The base from settings, falling back to the provider's own.
    static QUrl configuredBase(const Defaults& defaults);
    // The setting when it is a positive whole number, else the standard cap.
    static int configuredMaxImages(const Defaults& defaults);
    // The configured base with the key saved in the keyring. Reading the key waits for the
    // keyring, so calls made through this belong on a worker.
    static ClaudeConnection saved(const Defaults& defaults);
    // The saved connection when the provider is switched on and holds a key; missingKey
    // otherwise. Reads the key once to check it (the call reads it again): on a worker.
    static std::expected<ClaudeConnection, ClaudeError> usable(const Defaults& defaults);

    std::chrono::milliseconds timeout(std::chrono::milliseconds wanted) const;
};
