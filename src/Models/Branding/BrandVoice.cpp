/*
 * Tests, merges, stores and hashes the six parts of a brand's voice. Merging works on a copy and
 * leaves both inputs as they were.
 */
#include "Models/Branding/BrandVoice.h"

#include "Models/Branding/ProfileText.h"
#include "Models/Common/RecordHash.h"

// Compares raw lengths without trimming, so a tagline of one space makes this false even though
// merging would treat that same tagline as blank. A new field has to be added here too, or a voice
// holding only that field would count as empty.
bool BrandVoice::isEmpty() const
{
    return summary.isEmpty() && tagline.isEmpty() && positioning.isEmpty() && targetMarket.isEmpty()
        && keyPhrases.isEmpty() && toneAttributes.isEmpty();
}

// The receiver is the base and the argument lies on top, so the two cannot be swapped: base
// tagline "A" with incoming "B" gives "B", and with an incoming blank it stays "A".
BrandVoice BrandVoice::merging(const BrandVoice& incoming) const
{
    BrandVoice out = *this;
    out.summary = ProfileText::merged(summary, incoming.summary);
    out.tagline = ProfileText::merged(tagline, incoming.tagline);
    out.positioning = ProfileText::merged(positioning, incoming.positioning);
    out.targetMarket = ProfileText::merged(targetMarket, incoming.targetMarket);
    // Lists are settled apart from each other and from the texts, so an incoming voice may replace
    // the phrases and leave the tone as it was.
    out.keyPhrases = ProfileText::merged(keyPhrases, incoming.keyPhrases);
    out.toneAttributes = ProfileText::merged(toneAttributes, incoming.toneAttributes);
    return out;
}

std::expected<BrandVoice, JsonError> BrandVoice::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    BrandVoice v;
    r.required(QStringLiteral("summary"), v.summary);
    r.required(QStringLiteral("tagline"), v.tagline);
    r.required(QStringLiteral("keyPhrases"), v.keyPhrases);
    r.required(QStringLiteral("toneAttributes"), v.toneAttributes);
    r.required(QStringLiteral("positioning"), v.positioning);
    r.required(QStringLiteral("targetMarket"), v.targetMarket);
    return r.finish(std::move(v));
}

QJsonObject toJson(const BrandVoice& v)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("summary"), v.summary);
    Json::put(o, QStringLiteral("tagline"), v.tagline);
    Json::put(o, QStringLiteral("keyPhrases"), v.keyPhrases);
    Json::put(o, QStringLiteral("toneAttributes"), v.toneAttributes);
    Json::put(o, QStringLiteral("positioning"), v.positioning);
    Json::put(o, QStringLiteral("targetMarket"), v.targetMarket);
    return o;
}

size_t qHash(const BrandVoice& v, size_t seed)
{
    return RecordHash::combine(seed, v.summary, v.tagline, v.keyPhrases, v.toneAttributes, v.positioning,
                               v.targetMarket);
}
