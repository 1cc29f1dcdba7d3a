/*
 * Converts voice-over settings and their narrated sections to and from JSON and hashes both. A
 * config falls back to defaults for absent keys, but each section in its list must carry an id,
 * role, script and starting shot. The hashes take in every field that the defaulted equality
 * compares.
 */
#include "Models/Listing/VoiceoverConfig.h"

#include <QHash>

std::expected<VOSection, JsonError> VOSection::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    VOSection s;
    // The stored id replaces the random one a new section starts with, so reading the same JSON
    // twice gives equal sections.
    r.required(QStringLiteral("id"), s.id);
    // Taken as plain text without checking it against VORole, so an unknown role is not an error
    // here.
    r.required(QStringLiteral("role"), s.role);
    r.required(QStringLiteral("script"), s.script);
    r.optional(QStringLiteral("trackPath"), s.trackPath);
    r.required(QStringLiteral("startAtShot"), s.startAtShot);
    return r.finish(std::move(s));
}

QJsonObject toJson(const VOSection& s)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), s.id);
    Json::put(o, QStringLiteral("role"), s.role);
    Json::put(o, QStringLiteral("script"), s.script);
    Json::put(o, QStringLiteral("trackPath"), s.trackPath);
    Json::put(o, QStringLiteral("startAtShot"), s.startAtShot);
    return o;
}

size_t qHash(const VOSection& s, size_t seed)
{
    return qHashMulti(seed, s.id, s.role, s.script, s.trackPath.value_or(QString()), s.trackPath.has_value(), s.startAtShot);
}

std::expected<VoiceoverConfig, JsonError> VoiceoverConfig::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    VoiceoverConfig c;
    r.withDefault(QStringLiteral("script"), c.script, QString());
    // These fallbacks mirror the member initializers in the header. The voice shares one constant,
    // but the tone and language texts are written out in both places and must change together.
    r.withDefault(QStringLiteral("voiceID"), c.voiceID, kDefaultVoiceID);
    r.withDefault(QStringLiteral("tone"), c.tone, QStringLiteral("warm"));
    r.withDefault(QStringLiteral("language"), c.language, QStringLiteral("english"));
    r.optional(QStringLiteral("trackPath"), c.trackPath);
    r.withDefault(QStringLiteral("spokenCaptions"), c.spokenCaptions, true);
    // Stays empty when absent, which is distinct from a stored 0.
    r.optional(QStringLiteral("startAtShot"), c.startAtShot);
    r.withDefault(QStringLiteral("writerNotes"), c.writerNotes, QString());
    r.withDefault(QStringLiteral("sections"), c.sections, QList<VOSection>());
    return r.finish(std::move(c));
}

QJsonObject toJson(const VoiceoverConfig& c)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("script"), c.script);
    Json::put(o, QStringLiteral("voiceID"), c.voiceID);
    Json::put(o, QStringLiteral("tone"), c.tone);
    Json::put(o, QStringLiteral("language"), c.language);
    Json::put(o, QStringLiteral("trackPath"), c.trackPath);
    Json::put(o, QStringLiteral("spokenCaptions"), c.spokenCaptions);
    Json::put(o, QStringLiteral("startAtShot"), c.startAtShot);
    Json::put(o, QStringLiteral("writerNotes"), c.writerNotes);
    Json::put(o, QStringLiteral("sections"), c.sections);
    return o;
}

size_t qHash(const VoiceoverConfig& c, size_t seed)
{
    // The has_value() flags keep an absent track path apart from an empty one, and an absent shot
    // from shot 0.
    seed = qHashMulti(seed, c.script, c.voiceID, c.tone, c.language, c.trackPath.has_value(), c.trackPath.value_or(QString()),
                      c.spokenCaptions, c.startAtShot.has_value(), c.startAtShot.value_or(0), c.writerNotes);
    // The hash of the plain fields seeds the one over the sections, whose order counts.
    return qHashRange(c.sections.begin(), c.sections.end(), seed);
}
