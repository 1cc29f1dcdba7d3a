/*
 * Moves a look between JSON and its records: a RirivStyle with nested motion, grade and rush
 * timing, each having its own reader, writer and hash. The readers differ in strictness: the
 * nested ones require all of their keys, whereas the style requires only id and name and fills in
 * the rest. A look may therefore leave out a nested object altogether, and its modifiers list may
 * even fail to read without failing the style. Key names are spelled separately in reader and
 * writer and must match.
 */
#include "Models/Presets/RirivStyle.h"

#include <QHash>

std::expected<RirivMotion, JsonError> RirivMotion::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    RirivMotion m;
    // Motion is read as a unit: no key has a fallback, so an object lacking only "alternate" is an
    // error rather than a mix of stored and default values.
    r.required(QStringLiteral("mode"), m.mode);
    r.required(QStringLiteral("travelPct"), m.travelPct);
    r.required(QStringLiteral("alternate"), m.alternate);
    r.required(QStringLiteral("punchPct"), m.punchPct);
    r.required(QStringLiteral("punchReleaseFrames"), m.punchReleaseFrames);
    return r.finish(std::move(m));
}

QJsonObject toJson(const RirivMotion& m)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("mode"), m.mode);
    Json::put(o, QStringLiteral("travelPct"), m.travelPct);
    Json::put(o, QStringLiteral("alternate"), m.alternate);
    Json::put(o, QStringLiteral("punchPct"), m.punchPct);
    Json::put(o, QStringLiteral("punchReleaseFrames"), m.punchReleaseFrames);
    return o;
}

size_t qHash(const RirivMotion& m, size_t seed)
{
    return qHashMulti(seed, int(m.mode), m.travelPct, m.alternate, m.punchPct, m.punchReleaseFrames);
}

std::expected<RirivGrade, JsonError> RirivGrade::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    RirivGrade g;
    r.required(QStringLiteral("contrast"), g.contrast);
    r.required(QStringLiteral("saturation"), g.saturation);
    r.required(QStringLiteral("grainPct"), g.grainPct);
    r.required(QStringLiteral("warmth"), g.warmth);
    r.required(QStringLiteral("letterbox"), g.letterbox);
    return r.finish(std::move(g));
}

QJsonObject toJson(const RirivGrade& g)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("contrast"), g.contrast);
    Json::put(o, QStringLiteral("saturation"), g.saturation);
    Json::put(o, QStringLiteral("grainPct"), g.grainPct);
    Json::put(o, QStringLiteral("warmth"), g.warmth);
    Json::put(o, QStringLiteral("letterbox"), g.letterbox);
    return o;
}

size_t qHash(const RirivGrade& g, size_t seed)
{
    return qHashMulti(seed, g.contrast, g.saturation, g.grainPct, g.warmth, g.letterbox);
}

std::expected<RushTiming, JsonError> RushTiming::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    RushTiming t;
    // Both rates must be present together; the fallback for a missing pair lies in
    // RirivStyle::fromJson, which substitutes a whole RushTiming{}.
    r.required(QStringLiteral("slowRate"), t.slowRate);
    r.required(QStringLiteral("fastRate"), t.fastRate);
    return r.finish(std::move(t));
}

QJsonObject toJson(const RushTiming& t)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("slowRate"), t.slowRate);
    Json::put(o, QStringLiteral("fastRate"), t.fastRate);
    return o;
}

size_t qHash(const RushTiming& t, size_t seed)
{
    return qHashMulti(seed, t.slowRate, t.fastRate);
}

// Also the fallback for packs without "musicPrompt": rewording it changes what those packs load,
// while packs that have the key keep their stored text.
QString RirivStyle::defaultMusicPrompt()
{
    return QStringLiteral("Fast and high-energy, up-tempo around 110-125 BPM, strong clear punchy downbeat on every "
                          "beat, driving momentum that builds to a drop.");
}

std::expected<RirivStyle, JsonError> RirivStyle::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    RirivStyle s;
    r.required(QStringLiteral("id"), s.id);
    r.required(QStringLiteral("name"), s.name);
    // From here on the fallbacks decide what a missing key means in stored packs, whatever the
    // members start with, so changing one alters existing looks. A pack with only id and name
    // loads with hard cuts, 0.0 s transitions, a cold open and maxHits 7.
    r.withDefault(QStringLiteral("tagline"), s.tagline, QString());
    r.withDefault(QStringLiteral("transition"), s.transition, TransitionStyle::cut);
    // Not tied to the transition just read: a pack that names a crossfade but no length gets a
    // crossfade of 0.0 s.
    r.withDefault(QStringLiteral("transitionSeconds"), s.transitionSeconds, 0.0);
    r.withDefault(QStringLiteral("maxFramesPerPhoto"), s.maxFramesPerPhoto, qint64(3));
    r.withDefault(QStringLiteral("holdPattern"), s.holdPattern, QList<qint64>{1});
    r.withDefault(QStringLiteral("rampHoldBeats"), s.rampHoldBeats, qint64(2));
    r.withDefault(QStringLiteral("rampFraction"), s.rampFraction, 0.15);
    r.withDefault(QStringLiteral("coldOpen"), s.coldOpen, true);
    r.withDefault(QStringLiteral("introSeconds"), s.introSeconds, 0.0);
    r.withDefault(QStringLiteral("stingBeats"), s.stingBeats, qint64(2));
    r.withDefault(QStringLiteral("maxHits"), s.maxHits, qint64(7));
    r.withDefault(QStringLiteral("hitExtraBeats"), s.hitExtraBeats, qint64(1));
    r.withDefault(QStringLiteral("hitTreatment"), s.hitTreatment, RirivHitTreatment::block);
    r.withDefault(QStringLiteral("hitTiltDegrees"), s.hitTiltDegrees, 0.0);
    r.withDefault(QStringLiteral("musicPrompt"), s.musicPrompt, defaultMusicPrompt());
    // The nested objects fall back to their types' own initial values, so changing an initial
    // value there also changes packs that lack the object.
    r.withDefault(QStringLiteral("motion"), s.motion, RirivMotion{});
    r.withDefault(QStringLiteral("grade"), s.grade, RirivGrade{});
    // The one lenient key: packs written for a newer version may name modifiers we lack, and
    // losing the whole look over an optional component would be worse than the default.
    if (r.has(QStringLiteral("modifiers"))) {
        // Read straight from the object instead of through r's reading calls, so that a failure
        // stays in this local result and does not fail the style in finish.
        auto modifiers = Json::read<QList<RirivModifier>>(r.object().value(QStringLiteral("modifiers")));
        // There are three outcomes: without the key the member keeps its initial list, a readable
        // list is taken as it is, even when empty, and one that fails to read is replaced whole by
        // brandOutro. Entries are not rescued one by one, unlike the render formats of a Preset.
        s.modifiers = modifiers ? *modifiers : QList<RirivModifier>{RirivModifier::brandOutro};
    }
    r.withDefault(QStringLiteral("videoMode"), s.videoMode, false);
    r.withDefault(QStringLiteral("rush"), s.rush, RushTiming{});
    return r.finish(std::move(s));
}

QJsonObject toJson(const RirivStyle& s)
{
    QJsonObject o;
    // Every field is written, so a fallback used while loading becomes an explicit value after one
    // save and no longer follows changes to fromJson.
    Json::put(o, QStringLiteral("id"), s.id);
    Json::put(o, QStringLiteral("name"), s.name);
    Json::put(o, QStringLiteral("tagline"), s.tagline);
    Json::put(o, QStringLiteral("transition"), s.transition);
    Json::put(o, QStringLiteral("transitionSeconds"), s.transitionSeconds);
    Json::put(o, QStringLiteral("maxFramesPerPhoto"), s.maxFramesPerPhoto);
    Json::put(o, QStringLiteral("holdPattern"), s.holdPattern);
    Json::put(o, QStringLiteral("rampHoldBeats"), s.rampHoldBeats);
    Json::put(o, QStringLiteral("rampFraction"), s.rampFraction);
    Json::put(o, QStringLiteral("coldOpen"), s.coldOpen);
    Json::put(o, QStringLiteral("introSeconds"), s.introSeconds);
    Json::put(o, QStringLiteral("stingBeats"), s.stingBeats);
    Json::put(o, QStringLiteral("maxHits"), s.maxHits);
    Json::put(o, QStringLiteral("hitExtraBeats"), s.hitExtraBeats);
    Json::put(o, QStringLiteral("hitTreatment"), s.hitTreatment);
    Json::put(o, QStringLiteral("hitTiltDegrees"), s.hitTiltDegrees);
    Json::put(o, QStringLiteral("musicPrompt"), s.musicPrompt);
    Json::put(o, QStringLiteral("motion"), s.motion);
    Json::put(o, QStringLiteral("grade"), s.grade);
    Json::put(o, QStringLiteral("modifiers"), s.modifiers);
    Json::put(o, QStringLiteral("videoMode"), s.videoMode);
    Json::put(o, QStringLiteral("rush"), s.rush);
    return o;
}

size_t qHash(const RirivStyle& s, size_t seed)
{
    seed = qHashMulti(seed, s.id, s.name, s.tagline, int(s.transition), s.transitionSeconds, s.maxFramesPerPhoto);
    seed = qHashRange(s.holdPattern.begin(), s.holdPattern.end(), seed);
    seed = qHashMulti(seed, s.rampHoldBeats, s.rampFraction, s.coldOpen, s.introSeconds, s.stingBeats, s.maxHits,
                      s.hitExtraBeats, int(s.hitTreatment), s.hitTiltDegrees, s.musicPrompt);
    // The hashes of the nested records are found by argument type, so their overloads must stay in
    // the same namespace as the types.
    seed = qHashMulti(seed, s.motion, s.grade);
    for (RirivModifier modifier : s.modifiers)
        seed = qHashMulti(seed, int(modifier));
    // An empty modifiers list leaves the seed untouched in the loop above; mixing in the length
    // makes it count as well.
    return qHashMulti(seed, s.modifiers.size(), s.videoMode, s.rush);
}
