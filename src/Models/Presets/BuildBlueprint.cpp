/*
 * Selects and orders media for a film cut, and converts the recipe that drives the selection to
 * and from JSON. assemble makes three passes over a temporary list: it admits items by scope,
 * sorts them by zone rank, kind, tag index and input position, then walks the result while
 * counting against the two caps. Because sorting precedes the caps, they drop the items that sort
 * later, not those the caller listed later. Nothing is kept between calls.
 */
#include "Models/Presets/BuildBlueprint.h"

#include "Models/Common/RecordHash.h"
#include "Models/Listing/ReferenceCard.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

BuildBlueprint BuildBlueprint::starter()
{
    BuildBlueprint b;
    b.name = QStringLiteral("The Standard");
    b.scope = Scope::videosFirst;
    // With no total cap the length follows from the zones: five tagged zones of three items each,
    // and nothing untagged, give 5 x 2 = 10 shots.
    b.perZoneCap = 2;
    b.totalCap = 0;
    b.isDefault = true;
    b.captionsFromTags = true;
    b.narration = false;
    b.trimPolicy = TrimPolicy::openWide;
    return b;
}

QList<QUuid> BuildBlueprint::assemble(const QList<ProjectPhoto>& items) const
{
    struct Candidate {
        const ProjectPhoto* item;
        qint64 zoneRank;
        qint64 index;
        qsizetype position;
    };

    std::vector<Candidate> admitted;
    admitted.reserve(size_t(items.size()));
    for (const ProjectPhoto& item : items) {
        // videosFirst filters nothing: stills and untagged media get in as well. It acts only
        // later, in the sort.
        const bool admit = scope == Scope::allVideos ? item.kind == MediaKind::video
                         : scope == Scope::taggedOnly ? item.tag.has_value()
                                                      : true;
        if (!admit)
            continue;
        const std::optional<QString> zone = item.tag ? std::optional<QString>(item.tag->zone) : std::nullopt;
        // An item without a tag or an index gets the largest value, so it sorts behind the
        // numbered items it would otherwise tie with.
        const qint64 index = item.tag && item.tag->index ? *item.tag->index : std::numeric_limits<qint64>::max();
        admitted.push_back({&item, ReferenceCard::zoneRank(zone), index, qsizetype(admitted.size())});
    }

    const bool videosLead = scope == Scope::videosFirst;
    // The position decides last, so the order is total and does not depend on the sort.
    std::sort(admitted.begin(), admitted.end(), [videosLead](const Candidate& a, const Candidate& b) {
        if (a.zoneRank != b.zoneRank)
            return a.zoneRank < b.zoneRank;
        // Kind outranks the tag index: under videosFirst a video with index 5 precedes a still
        // with index 1 of the same zone, while taggedOnly puts that still first.
        if (videosLead) {
            const bool aVideo = a.item->kind == MediaKind::video;
            const bool bVideo = b.item->kind == MediaKind::video;
            if (aVideo != bVideo)
                return aVideo;
        }
        if (a.index != b.index)
            return a.index < b.index;
        return a.position < b.position;
    });

    // Zones are counted by their exact text; untagged items share one count of their own.
    QHash<QString, qint64> perZone;
    qint64 untagged = 0;
    QList<QUuid> cut;
    for (const Candidate& c : admitted) {
        // A full film ends the walk, but a full zone further down only skips the item, because
        // items of other zones may still follow.
        if (totalCap > 0 && cut.size() >= totalCap)
            break;
        // An unseen zone starts at 0. The reference is taken afresh for each item, since inserting
        // another zone may move the hash's entries.
        qint64& count = c.item->tag ? perZone[c.item->tag->zone] : untagged;
        if (perZoneCap > 0 && count >= perZoneCap)
            continue;
        ++count;
        cut.append(c.item->id);
    }
    return cut;
}

std::expected<BuildBlueprint, JsonError> BuildBlueprint::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    BuildBlueprint b;
    // Required, so a missing id is an error and the random one made by the member's initializer
    // never stands in for it.
    r.required(QStringLiteral("id"), b.id);
    r.required(QStringLiteral("name"), b.name);
    r.withDefault(QStringLiteral("homeStyle"), b.homeStyle, QString());
    r.withDefault(QStringLiteral("scope"), b.scope, Scope::allVideos);
    r.withDefault(QStringLiteral("perZoneCap"), b.perZoneCap, qint64(0));
    r.withDefault(QStringLiteral("totalCap"), b.totalCap, qint64(0));
    r.withDefault(QStringLiteral("isDefault"), b.isDefault, false);
    // Blueprints written before the finishing keys existed read as captions on, narration off
    // and open-wide trims.
    r.withDefault(QStringLiteral("captionsFromTags"), b.captionsFromTags, true);
    r.withDefault(QStringLiteral("narration"), b.narration, false);
    r.withDefault(QStringLiteral("trimPolicy"), b.trimPolicy, TrimPolicy::openWide);
    return r.finish(std::move(b));
}

QJsonObject toJson(const BuildBlueprint& b)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), b.id);
    Json::put(o, QStringLiteral("name"), b.name);
    Json::put(o, QStringLiteral("homeStyle"), b.homeStyle);
    Json::put(o, QStringLiteral("scope"), b.scope);
    Json::put(o, QStringLiteral("perZoneCap"), b.perZoneCap);
    Json::put(o, QStringLiteral("totalCap"), b.totalCap);
    Json::put(o, QStringLiteral("isDefault"), b.isDefault);
    Json::put(o, QStringLiteral("captionsFromTags"), b.captionsFromTags);
    Json::put(o, QStringLiteral("narration"), b.narration);
    Json::put(o, QStringLiteral("trimPolicy"), b.trimPolicy);
    return o;
}

size_t qHash(const BuildBlueprint& b, size_t seed)
{
    return RecordHash::combine(seed, b.id, b.name, b.homeStyle, b.scope, b.perZoneCap, b.totalCap, b.isDefault,
                               b.captionsFromTags, b.narration, b.trimPolicy);
}
