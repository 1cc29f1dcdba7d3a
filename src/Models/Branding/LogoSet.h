#pragma once

#include "Platform/FileRef.h"

#include <optional>

// Up to three variants of a brand's logo. A variant is present when its reference is set;
// neither its path nor its file is examined here.
struct LogoSet {
    std::optional<FileRef> landscape;  // the wide lockup
    std::optional<FileRef> square;     // vertical and feed cards
    std::optional<FileRef> reversed;   // dark cards

    bool operator==(const LogoSet&) const = default;

    static std::expected<LogoSet, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const LogoSet& logos);
size_t qHash(const LogoSet& logos, size_t seed = 0);

// The places on a card that ask for a logo. Never stored.
enum class LogoSlot { wide, vertical, watermark };
