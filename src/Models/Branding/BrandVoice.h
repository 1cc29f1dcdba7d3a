#pragma once

#include "Platform/Json.h"

#include <QList>
#include <QString>

// A brand's writing voice, handed to the script writers.
struct BrandVoice {
    QString summary;
    QString tagline;
    QList<QString> keyPhrases;
    QList<QString> toneAttributes;
    QString positioning;
    QString targetMarket;

    bool operator==(const BrandVoice&) const = default;

    // Nothing entered at all; a single space counts as something.
    bool isEmpty() const;

    // Non-blank incoming texts and non-empty incoming lists win; blanks never erase.
    BrandVoice merging(const BrandVoice& incoming) const;

    static std::expected<BrandVoice, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const BrandVoice& voice);
size_t qHash(const BrandVoice& voice, size_t seed = 0);
