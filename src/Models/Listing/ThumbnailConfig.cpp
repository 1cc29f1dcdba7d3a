/*
 * Converts cover settings and their hero pictures to and from JSON, hashes them, and looks up the
 * default switch for wanting covers. Reading nests: a config reads its heroes, and each hero hands
 * its source value to sourceFromJson, which picks the variant alternative from the one key
 * present. Writing follows the same shape in reverse, so the key constants below serve both
 * directions. The hashes cover the same fields that the defaulted equality compares.
 */
#include "Models/Listing/ThumbnailConfig.h"

#include "Platform/Defaults.h"

#include <QHash>

namespace {

// Stored key names of the source alternatives; changing one makes sources already saved under it
// unreadable.
const QString kStill = QStringLiteral("still");
const QString kVideoFrame = QStringLiteral("videoFrame");
const QString kExternal = QStringLiteral("external");

}  // namespace

std::expected<ThumbnailHero::Source, JsonError> ThumbnailHero::sourceFromJson(const QJsonValue& value)
{
    JsonObjectReader outer(value);
    if (!outer.ok())
        return std::unexpected(*outer.error());
    const QJsonObject& object = outer.object();
    // Only the three known keys are counted, so an unrelated extra key is tolerated, while an
    // object with none of them, or with both "still" and "external", is rejected.
    const int cases = int(object.contains(kStill)) + int(object.contains(kVideoFrame)) + int(object.contains(kExternal));
    if (cases != 1)
        return std::unexpected(JsonError{QStringLiteral("Invalid number of keys found, expected one."), {}});

    if (object.contains(kStill)) {
        JsonObjectReader r(object.value(kStill));
        Still still;
        r.required(QStringLiteral("path"), still.path);
        auto read = r.finish(std::move(still));
        if (!read)
            return std::unexpected(read.error().inside(kStill));
        return Source(*read);
    }
    if (object.contains(kVideoFrame)) {
        JsonObjectReader r(object.value(kVideoFrame));
        VideoFrame frame;
        r.required(QStringLiteral("path"), frame.path);
        r.required(QStringLiteral("time"), frame.time);
        auto read = r.finish(std::move(frame));
        if (!read)
            return std::unexpected(read.error().inside(kVideoFrame));
        return Source(*read);
    }
    // With exactly one known key present and the other two ruled out, this must be the external
    // case; its reference is stored under "_0".
    JsonObjectReader r(object.value(kExternal));
    External external;
    r.required(QStringLiteral("_0"), external.ref);
    auto read = r.finish(std::move(external));
    if (!read)
        return std::unexpected(read.error().inside(kExternal));
    return Source(*read);
}

// Writes the one-key object that sourceFromJson expects. The last branch assumes External: an
// alternative added to Source without a branch here would make std::get throw.
QJsonObject sourceToJson(const ThumbnailHero::Source& source)
{
    QJsonObject inner;
    QJsonObject outer;
    if (const auto* still = std::get_if<ThumbnailHero::Still>(&source)) {
        Json::put(inner, QStringLiteral("path"), still->path);
        outer.insert(kStill, inner);
    } else if (const auto* frame = std::get_if<ThumbnailHero::VideoFrame>(&source)) {
        Json::put(inner, QStringLiteral("path"), frame->path);
        Json::put(inner, QStringLiteral("time"), frame->time);
        outer.insert(kVideoFrame, inner);
    } else {
        Json::put(inner, QStringLiteral("_0"), std::get<ThumbnailHero::External>(source).ref);
        outer.insert(kExternal, inner);
    }
    return outer;
}

std::expected<ThumbnailHero, JsonError> ThumbnailHero::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    ThumbnailHero hero;
    // A new hero starts with a random id, so the stored one is required; otherwise two reads of
    // the same JSON would compare unequal.
    r.required(QStringLiteral("id"), hero.id);
    QJsonValue sourceValue;
    r.required(QStringLiteral("source"), sourceValue);
    // The source is decoded only while the reader is still ok. Otherwise a missing id or source
    // would be reported as an error from inside the source value.
    if (r.ok()) {
        auto source = sourceFromJson(sourceValue);
        if (!source)
            return std::unexpected(source.error().inside(QStringLiteral("source")));
        hero.source = *source;
    }
    r.optional(QStringLiteral("cropCenterX"), hero.cropCenterX);
    return r.finish(std::move(hero));
}

QJsonObject toJson(const ThumbnailHero& hero)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), hero.id);
    o.insert(QStringLiteral("source"), sourceToJson(hero.source));
    Json::put(o, QStringLiteral("cropCenterX"), hero.cropCenterX);
    return o;
}

// The fallbacks repeat the member initializers in the header; keep the two in step, so that an
// empty object reads as a default config. The heroes in the list are stricter, since each needs an
// id and a source.
std::expected<ThumbnailConfig, JsonError> ThumbnailConfig::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    ThumbnailConfig c;
    r.withDefault(QStringLiteral("heroes"), c.heroes, QList<ThumbnailHero>());
    r.withDefault(QStringLiteral("headline"), c.headline, QString());
    r.withDefault(QStringLiteral("showAgentPhoto"), c.showAgentPhoto, true);
    r.optional(QStringLiteral("pattern"), c.pattern);
    return r.finish(std::move(c));
}

QJsonObject toJson(const ThumbnailConfig& c)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("heroes"), c.heroes);
    Json::put(o, QStringLiteral("headline"), c.headline);
    Json::put(o, QStringLiteral("showAgentPhoto"), c.showAgentPhoto);
    Json::put(o, QStringLiteral("pattern"), c.pattern);
    return o;
}

size_t qHash(const ThumbnailHero& hero, size_t seed)
{
    // The alternative's index goes in first, so a still and a video frame with the same path start
    // from different seeds.
    seed = qHashMulti(seed, hero.id, hero.source.index());
    if (const auto* still = std::get_if<ThumbnailHero::Still>(&hero.source))
        seed = qHash(still->path, seed);
    else if (const auto* frame = std::get_if<ThumbnailHero::VideoFrame>(&hero.source))
        seed = qHashMulti(seed, frame->path, frame->time);
    else
        seed = qHash(std::get<ThumbnailHero::External>(hero.source).ref, seed);
    // has_value() separates an absent crop centre from a stored 0, which value_or(0) alone would
    // hash alike.
    return qHashMulti(seed, hero.cropCenterX.has_value(), hero.cropCenterX.value_or(0));
}

size_t qHash(const ThumbnailConfig& c, size_t seed)
{
    seed = qHash(c.heroes.size(), seed);
    // Each hero's hash seeds the next, so the order of the heroes counts, as it does for equality.
    for (const ThumbnailHero& hero : c.heroes)
        seed = qHash(hero, seed);
    return qHashMulti(seed, c.headline, c.showAgentPhoto, c.pattern.has_value(), c.pattern.value_or(QString()));
}

namespace ThumbnailDefaults {

bool wants(bool portrait)
{
    return Defaults::standard().boolValue(portrait ? kVerticalKey : kHorizontalKey).value_or(true);
}

}  // namespace ThumbnailDefaults
