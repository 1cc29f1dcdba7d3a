/*
 * Creates a listing, finds its media by id, and turns the whole value into JSON and into a hash.
 * JSON and hash cover different members: the writer leaves out the legacy branding members and the
 * sort label, while the hash takes them in because equality compares them. Two listings that write
 * the same JSON can therefore still be unequal. Both put the card facts, an unordered set, into
 * sorted order first. A new member needs a line in each by hand, unless it is meant to stay out of
 * the file.
 */
#include "Models/Listing/Project.h"

#include <QHash>

#include <algorithm>
#include <cmath>

// Whatever is not set here keeps its member default. That includes the three cut lists, which are
// present but empty, so the films start empty instead of falling back to the lane order.
Project Project::make(const QString& name, const QString& address)
{
    Project p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.address = address;
    p.createdAt = QDateTime::currentDateTimeUtc();
    // The argument asks for the vertical default: false for the horizontal cover, true for the
    // vertical one.
    p.wantsHorizontalThumbnail = ThumbnailDefaults::wants(false);
    p.wantsVerticalThumbnail = ThumbnailDefaults::wants(true);
    return p;
}

namespace {

// A gain that is not a number would mute or blow up the mix; it is stored as unchanged (1.0).
double storableGain(double gain, const char* key)
{
    // Only NaN and the infinities are replaced. A finite gain passes unchanged whatever its size,
    // so 0.0 still means silence.
    if (std::isfinite(gain))
        return gain;
    Json::warnNotFinite(QString::fromLatin1(key));
    return 1.0;
}

QJsonValue cardFactsJson(const QSet<QString>& facts)
{
    // The order carries no meaning; sorted so that an unchanged listing writes the same bytes.
    QList<QString> sorted(facts.begin(), facts.end());
    // A QSet iterates in an order that depends on the hash seed, which can differ from run to run,
    // so the raw order would change the file without an edit.
    std::sort(sorted.begin(), sorted.end());
    return Json::write(sorted);
}

}  // namespace

// A linear search that returns a pointer into this listing's own storage. It is good only until
// the photo list is resized, reordered or replaced, so look the item up again after such a change.
ProjectPhoto* Project::photo(const QUuid& id)
{
    const auto found = std::ranges::find(photos, id, &ProjectPhoto::id);
    return found != photos.end() ? &*found : nullptr;
}

// Reading through this overload does not detach the photo list, so it suits listings that share
// their storage with other copies.
const ProjectPhoto* Project::photo(const QUuid& id) const
{
    const auto found = std::ranges::find(photos, id, &ProjectPhoto::id);
    return found != photos.end() ? &*found : nullptr;
}

// Leaves out both legacy profile ids, the legacy branding and the sort label, so a saved listing
// carries none of them.
QJsonObject toJson(const Project& p)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), p.id);
    Json::put(o, QStringLiteral("name"), p.name);
    Json::put(o, QStringLiteral("address"), p.address);
    Json::put(o, QStringLiteral("createdAt"), p.createdAt);
    Json::put(o, QStringLiteral("visionPassAt"), p.visionPassAt);
    Json::put(o, QStringLiteral("horizontalStyle"), p.horizontalStyle);
    Json::put(o, QStringLiteral("verticalStyle"), p.verticalStyle);
    Json::put(o, QStringLiteral("ririvStyle"), p.ririvStyle);
    Json::put(o, QStringLiteral("horizontalMusicTrackPath"), p.horizontalMusicTrackPath);
    Json::put(o, QStringLiteral("verticalMusicTrackPath"), p.verticalMusicTrackPath);
    Json::put(o, QStringLiteral("ririvMusicTrackPath"), p.ririvMusicTrackPath);
    Json::put(o, QStringLiteral("pingMusicTrackPath"), p.pingMusicTrackPath);
    Json::put(o, QStringLiteral("pingTextOpen"), p.pingTextOpen);
    Json::put(o, QStringLiteral("pingTextMid"), p.pingTextMid);
    Json::put(o, QStringLiteral("pingTextClose"), p.pingTextClose);
    Json::put(o, QStringLiteral("horizontalEngine"), p.horizontalEngine);
    Json::put(o, QStringLiteral("verticalEngine"), p.verticalEngine);
    Json::put(o, QStringLiteral("walkthroughMode"), p.walkthroughMode);
    Json::put(o, QStringLiteral("verticalWalkthrough"), p.verticalWalkthrough);
    Json::put(o, QStringLiteral("renderFormats"), p.renderFormats);
    Json::put(o, QStringLiteral("outputs"), p.outputs);
    Json::put(o, QStringLiteral("horizontalCut"), p.horizontalCut);
    Json::put(o, QStringLiteral("verticalCut"), p.verticalCut);
    Json::put(o, QStringLiteral("ririvCut"), p.ririvCut);
    Json::put(o, QStringLiteral("horizontalMedia"), p.horizontalMedia);
    Json::put(o, QStringLiteral("verticalMedia"), p.verticalMedia);
    Json::put(o, QStringLiteral("horizontalExcluded"), p.horizontalExcluded);
    Json::put(o, QStringLiteral("verticalExcluded"), p.verticalExcluded);
    Json::put(o, QStringLiteral("ririvMedia"), p.ririvMedia);
    Json::put(o, QStringLiteral("ririvExcluded"), p.ririvExcluded);
    Json::put(o, QStringLiteral("pingMedia"), p.pingMedia);
    Json::put(o, QStringLiteral("pingExcluded"), p.pingExcluded);
    Json::put(o, QStringLiteral("pingStyle"), p.pingStyle);
    Json::put(o, QStringLiteral("shelvedIDs"), p.shelvedIDs);
    Json::put(o, QStringLiteral("ririvHits"), p.ririvHits);
    Json::put(o, QStringLiteral("ririvStyleID"), p.ririvStyleID);
    Json::put(o, QStringLiteral("socialHook"), p.socialHook);
    Json::put(o, QStringLiteral("folderRef"), p.folderRef);
    Json::put(o, QStringLiteral("extraFolderRefs"), p.extraFolderRefs);
    Json::put(o, QStringLiteral("brokerageProfileID"), p.brokerageProfileID);
    Json::put(o, QStringLiteral("agentProfileID"), p.agentProfileID);
    Json::put(o, QStringLiteral("coAgentProfileID"), p.coAgentProfileID);
    Json::put(o, QStringLiteral("complianceBodyIDs"), p.complianceBodyIDs);
    Json::put(o, QStringLiteral("showDisclaimer"), p.showDisclaimer);
    Json::put(o, QStringLiteral("discloseAnimatedStills"), p.discloseAnimatedStills);
    Json::put(o, QStringLiteral("headlineLabel"), p.headlineLabel);
    Json::put(o, QStringLiteral("tagline"), p.tagline);
    Json::put(o, QStringLiteral("vibe"), p.vibe);
    Json::put(o, QStringLiteral("beds"), p.beds);
    Json::put(o, QStringLiteral("baths"), p.baths);
    Json::put(o, QStringLiteral("halfBaths"), p.halfBaths);
    Json::put(o, QStringLiteral("sqft"), p.sqft);
    Json::put(o, QStringLiteral("acreage"), p.acreage);
    Json::put(o, QStringLiteral("lotSizeUnit"), p.lotSizeUnit);
    Json::put(o, QStringLiteral("garages"), p.garages);
    Json::put(o, QStringLiteral("yearBuilt"), p.yearBuilt);
    Json::put(o, QStringLiteral("price"), p.price);
    o.insert(QStringLiteral("cardFacts"), cardFactsJson(p.cardFacts));
    Json::put(o, QStringLiteral("horizontalVoiceover"), p.horizontalVoiceover);
    Json::put(o, QStringLiteral("verticalVoiceover"), p.verticalVoiceover);
    Json::put(o, QStringLiteral("duckMusic"), p.duckMusic);
    // The gains are checked on the way out because JSON has no form for a number that is not
    // finite. Only the written value is replaced; the listing in memory keeps its own.
    Json::put(o, QStringLiteral("musicVolume"), storableGain(p.musicVolume, "musicVolume"));
    Json::put(o, QStringLiteral("voiceoverVolume"), storableGain(p.voiceoverVolume, "voiceoverVolume"));
    Json::put(o, QStringLiteral("photos"), p.photos);
    Json::put(o, QStringLiteral("thumbnailConfig"), p.thumbnailConfig);
    Json::put(o, QStringLiteral("wantsHorizontalThumbnail"), p.wantsHorizontalThumbnail);
    Json::put(o, QStringLiteral("wantsVerticalThumbnail"), p.wantsVerticalThumbnail);
    return o;
}

namespace {

// The size goes in first so that neighbouring lists cannot run together. With one id excluded from
// 16:9 and none from 9:16, the hash takes 1, id, 0; the other way round it takes 0, 1, id. Without
// the sizes both would feed in just the id. Element order counts, as it does in equality.
template <class T>
size_t hashList(const QList<T>& list, size_t seed)
{
    seed = qHash(list.size(), seed);
    for (const T& element : list)
        seed = qHash(element, seed);
    return seed;
}

// The presence flag goes in before the value, so an absent value differs from a present but empty
// one.
template <class T>
size_t hashOptional(const std::optional<T>& value, size_t seed)
{
    return value ? qHash(*value, qHash(true, seed)) : qHash(false, seed);
}

// Being more specialised, this overload is chosen for optional lists and sends them through
// hashList. An absent cut list adds only false, an empty one adds true and size 0; the two must
// differ, since one falls back to the lane order and the other is an empty film.
template <class T>
size_t hashOptional(const std::optional<QList<T>>& value, size_t seed)
{
    return value ? hashList(*value, qHash(true, seed)) : qHash(false, seed);
}

// Equal sets may iterate in different orders, yet must hash alike, so the facts are sorted before
// the order-sensitive hashList sees them.
size_t hashFacts(const QSet<QString>& facts, size_t seed)
{
    QList<QString> sorted(facts.begin(), facts.end());
    std::sort(sorted.begin(), sorted.end());
    return hashList(sorted, seed);
}

}  // namespace

// Chains every member through one running seed, each step starting from the result of the last.
// Take in only what equality compares, or equal listings could hash differently and be missed in a
// QHash or QSet. A compared member left out would merely cause more collisions.
size_t qHash(const Project& p, size_t seed)
{
    seed = qHashMulti(seed, p.id, p.name, p.address, p.createdAt, p.horizontalStyle, p.verticalStyle, p.ririvStyle, p.pingStyle);
    // The loops run over pointers to avoid copying the members. One braced list can hold only
    // members of the same type, which is why optional lists and plain lists have separate loops
    // below.
    for (const auto* music : {&p.horizontalMusicTrackPath, &p.verticalMusicTrackPath, &p.ririvMusicTrackPath, &p.pingMusicTrackPath})
        seed = hashOptional(*music, seed);
    seed = qHashMulti(seed, p.pingTextOpen, p.pingTextMid, p.pingTextClose, p.horizontalEngine, p.verticalEngine, p.walkthroughMode,
                      p.verticalWalkthrough);
    seed = hashOptional(p.visionPassAt, seed);
    seed = hashList(p.renderFormats, seed);
    seed = hashList(p.outputs, seed);
    for (const auto* list : {&p.horizontalCut, &p.verticalCut, &p.ririvCut, &p.horizontalMedia, &p.verticalMedia, &p.ririvMedia, &p.pingMedia})
        seed = hashOptional(*list, seed);
    for (const auto* list : {&p.horizontalExcluded, &p.verticalExcluded, &p.ririvExcluded, &p.pingExcluded, &p.shelvedIDs})
        seed = hashList(*list, seed);
    seed = hashOptional(p.ririvHits, seed);
    seed = qHash(p.ririvStyleID, seed);
    seed = hashOptional(p.socialHook, seed);
    seed = hashOptional(p.folderRef, seed);
    seed = hashList(p.extraFolderRefs, seed);
    for (const auto* link : {&p.brokerageProfileID, &p.agentProfileID, &p.coAgentProfileID})
        seed = hashOptional(*link, seed);
    seed = hashList(p.complianceBodyIDs, seed);
    // The legacy ids are never written, but equality compares them, so they belong in the hash.
    seed = hashOptional(p.legacyBrandingProfileID, seed);
    seed = hashOptional(p.legacyCoMarketingProfileID, seed);
    seed = qHash(p.showDisclaimer, seed);
    seed = hashOptional(p.discloseAnimatedStills, seed);
    seed = qHashMulti(seed, p.headlineLabel, p.tagline);
    seed = hashOptional(p.vibe, seed);
    seed = qHashMulti(seed, p.beds, p.baths, p.halfBaths, p.sqft, p.acreage);
    seed = hashOptional(p.lotSizeUnit, seed);
    seed = qHashMulti(seed, p.garages, p.yearBuilt, p.price);
    seed = hashFacts(p.cardFacts, seed);
    seed = qHashMulti(seed, p.horizontalVoiceover, p.verticalVoiceover, p.duckMusic, p.musicVolume, p.voiceoverVolume);
    seed = hashList(p.photos, seed);
    seed = hashOptional(p.thumbnailConfig, seed);
    seed = hashOptional(p.wantsHorizontalThumbnail, seed);
    seed = hashOptional(p.wantsVerticalThumbnail, seed);
    seed = hashOptional(p.legacyBranding, seed);
    // The sort label lives only in memory, yet changing it makes two otherwise identical listings
    // unequal, so it is hashed too.
    return qHash(p.photoSortLabel, seed);
}
