/*
 * Turns media items into stored JSON and back, and derives what playback needs from them: the
 * camera move, the speed sections, the time on screen and whether effects apply. Reading accepts
 * older key names and move names and maps them to the current fields. Writing first lists the
 * fields, then checks the result against a model of defaults so that no number that is not finite
 * reaches the file. A new stored field therefore belongs in both writtenFields() and fromJson(),
 * and in the model too if it is a nested record with numbers.
 */
#include "Models/ProjectPhoto.h"

#include "Models/SpeedMath.h"
#include "Platform/Log.h"
#include "Platform/TextForms.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace {

// Move names that earlier versions stored before the b-roll moves were reduced to eight.
struct OlderMoveName {
    // A string_view and not a QString, so the table can be constexpr.
    std::string_view name;
    BRollMove move;
};

// The finer variants fold into their base direction: a crane keeps its up or down and loses where
// it looked. An orbit stored without a side becomes orbitLeft.
constexpr OlderMoveName olderMoveNames[] = {
    {"orbitLeftUp", BRollMove::orbitLeft},
    {"orbitLeftDown", BRollMove::orbitLeft},
    {"orbit", BRollMove::orbitLeft},
    {"orbitRightUp", BRollMove::orbitRight},
    {"orbitRightDown", BRollMove::orbitRight},
    {"craneUpLookUp", BRollMove::craneUp},
    {"craneUpLookDown", BRollMove::craneUp},
    {"craneDownLookUp", BRollMove::craneDown},
    {"craneDownLookDown", BRollMove::craneDown},
    {"pushLeft", BRollMove::pushIn},
    {"pushRight", BRollMove::pushIn},
    {"pullLeft", BRollMove::pullBack},
    {"pullRight", BRollMove::pullBack},
};

// Current names are tried first, then the older ones. Any other name becomes pushIn, so an unknown
// move does not fail the item.
BRollMove bRollMoveNamed(const QString& name)
{
    if (auto move = enumFromStored<BRollMove>(name))
        return *move;
    for (const auto& older : olderMoveNames)
        if (name == QLatin1StringView(older.name.data(), qsizetype(older.name.size())))
            return older.move;
    return BRollMove::pushIn;
}

bool isActiveRamp(const std::optional<SpeedRamp>& ramp)
{
    return ramp && ramp->isActive();
}

// The plain field list, before any repair, so its numbers may still be not finite. It also builds
// the model in writtenDefaults(), which keeps the keys of both in step. legacyPairWithNext is left
// out: it is read from older files and not stored again.
QJsonObject writtenFields(const ProjectPhoto& p)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), p.id);
    Json::put(o, QStringLiteral("path"), p.path);
    Json::put(o, QStringLiteral("kind"), p.kind);
    Json::put(o, QStringLiteral("trimStart"), p.trimStart);
    Json::put(o, QStringLiteral("trimLength"), p.trimLength);

    Json::put(o, QStringLiteral("horizontalOverlayText"), p.horizontalOverlayText);
    Json::put(o, QStringLiteral("horizontalOverlaySubtitle"), p.horizontalOverlaySubtitle);
    Json::put(o, QStringLiteral("verticalOverlayText"), p.verticalOverlayText);
    Json::put(o, QStringLiteral("verticalOverlaySubtitle"), p.verticalOverlaySubtitle);

    Json::put(o, QStringLiteral("motionStyle"), p.motionStyle);
    Json::put(o, QStringLiteral("customMotionPrompt"), p.customMotionPrompt);
    Json::put(o, QStringLiteral("seed"), p.seed);
    Json::put(o, QStringLiteral("verticalCropCenterX"), p.verticalCropCenterX);
    Json::put(o, QStringLiteral("verticalCropEndX"), p.verticalCropEndX);
    Json::put(o, QStringLiteral("verticalMove"), p.verticalMove);
    Json::put(o, QStringLiteral("horizontalMove"), p.horizontalMove);
    Json::put(o, QStringLiteral("livingElements"), p.livingElements);
    Json::put(o, QStringLiteral("engineOverride"), p.engineOverride);
    Json::put(o, QStringLiteral("parallax"), p.parallax);
    Json::put(o, QStringLiteral("pairedWithID"), p.pairedWithID);
    Json::put(o, QStringLiteral("bRollMove"), p.bRollMove);
    Json::put(o, QStringLiteral("clipSeconds"), p.clipSeconds);
    Json::put(o, QStringLiteral("reframeFromHorizontal"), p.reframeFromHorizontal);

    Json::put(o, QStringLiteral("speedRamp"), p.speedRamp);
    Json::put(o, QStringLiteral("reversed"), p.reversed);
    Json::put(o, QStringLiteral("playbackSpeed"), p.playbackSpeed);
    Json::put(o, QStringLiteral("freezeSec"), p.freezeSec);
    Json::put(o, QStringLiteral("rotationQuarterTurns"), p.rotationQuarterTurns);
    Json::put(o, QStringLiteral("mirrored"), p.mirrored);
    Json::put(o, QStringLiteral("extendMode"), p.extendMode);
    Json::put(o, QStringLiteral("punchScale"), p.punchScale);
    Json::put(o, QStringLiteral("punchCenterX"), p.punchCenterX);
    Json::put(o, QStringLiteral("punchCenterY"), p.punchCenterY);

    Json::put(o, QStringLiteral("whiteBalance"), p.whiteBalance);
    Json::put(o, QStringLiteral("rampBlurAmount"), p.rampBlurAmount);
    Json::put(o, QStringLiteral("aiProvenance"), p.aiProvenance);
    Json::put(o, QStringLiteral("speedSections"), p.speedSections);
    Json::put(o, QStringLiteral("light"), p.light);
    Json::put(o, QStringLiteral("colorLabel"), p.colorLabel);
    Json::put(o, QStringLiteral("lens"), p.lens);
    Json::put(o, QStringLiteral("sourceStillIDs"), p.sourceStillIDs);
    Json::put(o, QStringLiteral("clipEngine"), p.clipEngine);
    Json::put(o, QStringLiteral("isStudioProxy"), p.isStudioProxy);
    Json::put(o, QStringLiteral("tag"), p.tag);
    Json::put(o, QStringLiteral("trimMarkers"), p.trimMarkers);
    Json::put(o, QStringLiteral("fabricationTier"), p.fabricationTier);
    return o;
}

// What each number of the written form falls back to: every nested record present with its
// defaults, every optional number absent.
const QJsonObject& writtenDefaults()
{
    static const QJsonObject defaults = [] {
        ProjectPhoto p;
        // Nested records are filled in so that their numbers have a default to fall back to.
        // Without this, a bad number inside one would be removed, and a required key could go
        // missing.
        p.verticalMove = CameraMove{};
        p.horizontalMove = CameraMove{};
        p.speedRamp = SpeedRamp{};
        p.whiteBalance = WhiteBalance{};
        p.light = ClipLight{};
        p.lens = ClipLens{};
        // One section is enough, because the first element of a model array stands for all
        // elements of the real one.
        p.speedSections = QList<SpeedSection>{SpeedSection{}};
        p.tag = MediaTag{};
        return writtenFields(p);
    }();
    return defaults;
}

bool isNonFinite(const QJsonValue& v)
{
    return v.isDouble() && !std::isfinite(v.toDouble());
}

// Declared ahead because objects and arrays can nest in each other, so the two overloads call one
// another.
void replaceNonFinite(QJsonArray& array, const QJsonValue& model, const QString& where, QStringList& changed);

// Qt writes a number that is not finite as null, which then reads back as absent or fails a
// required key and with it the whole listing. Such a number takes its default where the field
// has one and is left out where the field is optional.
void replaceNonFinite(QJsonObject& object, const QJsonObject& model, const QString& where, QStringList& changed)
{
    // The loop header does not advance, since erase() already returns the entry after the removed
    // one.
    for (auto it = object.begin(); it != object.end();) {
        // Builds a path for the log message, with a dot before a nested key and an index for a
        // list element, as in speedSections[1].
        const QString name = where.isEmpty() ? it.key() : where + u'.' + it.key();
        const QJsonValue fallback = model.value(it.key());
        if (isNonFinite(it.value())) {
            changed.append(name);
            // The model decides: trimStart has a number there and takes it, while trimLength is
            // absent there and is removed. A key the model lacks gives an undefined value, which
            // is not a number, so it is removed too.
            if (fallback.isDouble()) {
                it.value() = fallback;
            } else {
                it = object.erase(it);
                continue;
            }
        } else if (it.value().isObject()) {
            // toObject() returns a copy, so the repaired object has to be stored back below.
            QJsonObject inner = it.value().toObject();
            replaceNonFinite(inner, fallback.toObject(), name, changed);
            it.value() = inner;
        } else if (it.value().isArray()) {
            QJsonArray inner = it.value().toArray();
            // at(0) on an empty or missing model array gives an undefined value, so bad numbers in
            // such a list are dropped instead of replaced.
            replaceNonFinite(inner, fallback.toArray().at(0), name, changed);
            it.value() = inner;
        }
        ++it;
    }
}

void replaceNonFinite(QJsonArray& array, const QJsonValue& model, const QString& where, QStringList& changed)
{
    for (qsizetype i = 0; i < array.size();) {
        const QJsonValue element = array.at(i);
        const QString name = QStringLiteral("%1[%2]").arg(where).arg(i);
        if (isNonFinite(element)) {
            changed.append(name);
            if (model.isDouble()) {
                array.replace(i, model);
            } else {
                // The next element moves into this index, so the loop goes on without advancing.
                array.removeAt(i);
                continue;
            }
        } else if (element.isObject()) {
            QJsonObject inner = element.toObject();
            replaceNonFinite(inner, model.toObject(), name, changed);
            array.replace(i, inner);
        }
        ++i;
    }
}

// Feeds one value after another into a hash, the way the record's equality sees them.
struct HashFeed {
    // The running result: each call mixes one value into it, so the order of the calls matters.
    size_t seed;

    // Enums are hashed by their underlying number and so need no qHash of their own. Optionals and
    // lists go to the more specialised overloads below.
    template <class T>
    void operator()(const T& value)
    {
        if constexpr (std::is_enum_v<T>)
            seed = qHashMulti(seed, std::to_underlying(value));
        else
            seed = qHashMulti(seed, value);
    }

    // Presence is mixed in before the value, so an absent number and a present 0 feed different
    // input.
    template <class T>
    void operator()(const std::optional<T>& value)
    {
        (*this)(value.has_value());
        if (value)
            (*this)(*value);
    }

    // The length goes in first so that neighbouring lists keep their borders: [a] followed by [b]
    // feeds other input than [a, b] followed by an empty list.
    template <class T>
    void operator()(const QList<T>& list)
    {
        (*this)(list.size());
        for (const T& element : list)
            (*this)(element);
    }
};

}  // namespace

// Each call creates a fresh id, so adding the same path twice gives two separate items. Without a
// given kind, the path decides it.
ProjectPhoto ProjectPhoto::make(const QString& path, std::optional<MediaKind> kind)
{
    ProjectPhoto p;
    p.id = QUuid::createUuid();
    p.path = path;
    p.kind = kind.value_or(MediaKinds::forPath(path));
    return p;
}

// Only the 16:9 format has its own caption; the other formats share the vertical one, so setting
// it for one of them sets it for all. An empty optional clears it.
void ProjectPhoto::setOverlayText(const std::optional<QString>& text, RenderFormat format)
{
    if (format == RenderFormat::horizontal16x9)
        horizontalOverlayText = text;
    else
        verticalOverlayText = text;
}

// Outside 16:9, a stored vertical move wins over the crop fields. A crop end alone is enough to
// make a move, but a crop centre alone is not.
std::optional<CameraMove> ProjectPhoto::resolvedMove(RenderFormat format) const
{
    if (format == RenderFormat::horizontal16x9)
        return horizontalMove;
    if (verticalMove)
        return verticalMove;
    if (!verticalCropEndX)
        return std::nullopt;
    // The crop pair becomes a smooth move in which only the first coordinate changes: a centre of
    // 0.3 and an end of 0.7 run from 0.3 to 0.7. A missing centre starts from the middle, 0.5.
    return CameraMove{CameraKeyframe{verticalCropCenterX.value_or(0.5), 0.5, 1.0},
                      CameraKeyframe{*verticalCropEndX, 0.5, 1.0}, MoveEasing::smooth};
}

// Tells whether any setting makes playback differ from plain forward play at normal speed.
// Settings that are present but neutral do not count, for instance an inactive ramp or sections
// that all run at rate 1.
bool ProjectPhoto::isTimeRemapped() const
{
    if (reversed)
        return true;
    if (isActiveRamp(speedRamp))
        return true;
    if (playbackSpeed && *playbackSpeed != 1)
        return true;
    // A freeze of a hundredth of a second or less is treated as none.
    if (freezeSec && *freezeSec > 0.01)
        return true;
    if (speedSections)
        return std::ranges::any_of(*speedSections, [](const SpeedSection& s) { return std::abs(s.rate - 1) > 0.001; });
    return false;
}

// Reduces the three ways of storing speed to one list of sections, each running from its start to
// the next. Stored sections win and hide the other two; otherwise an active ramp is laid over the
// constant speed; otherwise that speed fills the window. For a window of 2 to 10 at speed 1 with a
// ramp of rate 2 from 4 to 6, the sections built are 2 at 1, 4 at 2 and 6 at 1.
QList<SpeedSection> ProjectPhoto::resolvedSpeedSections(double windowStart, double windowEnd) const
{
    if (speedSections && !speedSections->isEmpty())
        return SpeedMath::normalized(*speedSections, windowStart, windowEnd);

    // A speed that is not a number plays at normal speed, as in ClipTiming.
    const double c = playbackSpeed && !std::isnan(*playbackSpeed) ? std::clamp(*playbackSpeed, 0.25, 4.0) : 1.0;
    // Without an active ramp, one section covers the whole window at the constant speed.
    if (!isActiveRamp(speedRamp))
        return {SpeedSection{windowStart, c}};

    // Bounds written out rather than std::clamp, which an inverted window would make undefined.
    const double r = speedRamp->rate;
    // Pulls the ramp's start into the window. In an inverted window the outer min decides, so the
    // result is windowEnd.
    const double g = std::min(std::max(speedRamp->startSec, windowStart), windowEnd);
    // Using g as the lower bound keeps the end from falling before the start, even when the stored
    // ramp has them reversed.
    const double e = std::min(std::max(speedRamp->endSec, g), windowEnd);
    QList<SpeedSection> sections{SpeedSection{windowStart, c}};
    // The ramp multiplies the constant speed: at speed 2 with rate 1.5, the ramp runs at 3. If it
    // begins at or before the window, there is no lead-in, and the first section takes the ramp's
    // rate instead of being followed by one with the same start.
    if (windowStart < g)
        sections.append(SpeedSection{g, c * r});
    else
        sections.first().rate = c * r;
    // Return to the constant speed, needed only if the ramp ends inside the window.
    if (e < windowEnd)
        sections.append(SpeedSection{e, c});
    return SpeedMath::normalized(sections, windowStart, windowEnd);
}

// The window is a length of source time from trimStart; the result is the time it takes on screen.
// Pieces that add up to 6 seconds with a freeze of 1.5 give 7.5.
double ProjectPhoto::onScreenSeconds(double window) const
{
    const double ws = trimStart;
    const double we = trimStart + window;
    double total = 0;
    for (const SpeedMath::Piece& piece : SpeedMath::pieces(ws, we, resolvedSpeedSections(ws, we)))
        total += piece.onScreen;
    // The comparison also fails for a value that is not a number, so neither that nor a negative
    // freeze can spoil the total.
    if (freezeSec && *freezeSec >= 0)
        total += *freezeSec;
    return total;
}

// A record that is present but neutral does not count as an effect; each setting has to leave its
// neutral value by a small margin first.
bool ProjectPhoto::hasClipEffects() const
{
    if (whiteBalance) {
        const WhiteBalance& b = *whiteBalance;
        // The neutral settings are 6500 kelvin and a tint of 0. A picked neutral colour counts
        // only with all three channels.
        if ((b.neutralR && b.neutralG && b.neutralB) || std::abs(b.tempKelvin - 6500) > 1 || std::abs(b.tint) > 0.5)
            return true;
    }
    if (light) {
        const ClipLight& l = *light;
        // Shadows and highlights count only above zero, while exposure, contrast and vibrance
        // count in both directions.
        if (std::abs(l.exposureEV) > 0.005 || l.shadows > 0.005 || l.highlights > 0.005 || std::abs(l.contrast) > 0.005
            || std::abs(l.vibrance) > 0.005)
            return true;
    }
    if (lens) {
        const ClipLens& l = *lens;
        if (std::abs(l.keystoneV) > 0.005 || std::abs(l.keystoneH) > 0.005 || std::abs(l.levelDegrees) > 0.02
            || std::abs(l.barrel) > 0.005 || l.vignetteRemoval > 0.005)
            return true;
    }
    // Blur needs a speed-up to act on: an active ramp, or a section faster than normal. Sections
    // that only slow the clip down do not make it an effect.
    if (rampBlurAmount && *rampBlurAmount > 0.001) {
        if (isActiveRamp(speedRamp))
            return true;
        if (speedSections
            && std::ranges::any_of(*speedSections, [](const SpeedSection& s) { return s.rate > 1.001; }))
            return true;
    }
    return false;
}

std::expected<ProjectPhoto, JsonError> ProjectPhoto::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    ProjectPhoto p;
    r.required(QStringLiteral("id"), p.id);
    r.required(QStringLiteral("path"), p.path);
    // The path must be read before this line, because a missing kind is derived from it.
    r.withDefault(QStringLiteral("kind"), p.kind, MediaKinds::forPath(p.path));
    r.withDefault(QStringLiteral("trimStart"), p.trimStart, 0.0);
    r.optional(QStringLiteral("trimLength"), p.trimLength);

    // A single current key marks the whole item as the current form. The older captions are then
    // ignored, so a lane whose caption is absent stays without one even if an old key is still in
    // the object.
    const bool hasCurrentOverlays = r.has(QStringLiteral("horizontalOverlayText"))
        || r.has(QStringLiteral("horizontalOverlaySubtitle")) || r.has(QStringLiteral("verticalOverlayText"))
        || r.has(QStringLiteral("verticalOverlaySubtitle"));
    if (hasCurrentOverlays) {
        r.optional(QStringLiteral("horizontalOverlayText"), p.horizontalOverlayText);
        r.optional(QStringLiteral("horizontalOverlaySubtitle"), p.horizontalOverlaySubtitle);
        r.optional(QStringLiteral("verticalOverlayText"), p.verticalOverlayText);
        r.optional(QStringLiteral("verticalOverlaySubtitle"), p.verticalOverlaySubtitle);
    } else {
        // Older files had one caption for every lane.
        p.horizontalOverlayText = p.verticalOverlayText = r.value<QString>(QStringLiteral("overlayText"));
        p.horizontalOverlaySubtitle = p.verticalOverlaySubtitle = r.value<QString>(QStringLiteral("overlaySubtitle"));
    }

    r.withDefault(QStringLiteral("motionStyle"), p.motionStyle, MotionStyle::auto_);
    r.optional(QStringLiteral("customMotionPrompt"), p.customMotionPrompt);
    r.optional(QStringLiteral("seed"), p.seed);
    r.optional(QStringLiteral("verticalCropCenterX"), p.verticalCropCenterX);
    r.optional(QStringLiteral("verticalCropEndX"), p.verticalCropEndX);
    r.optional(QStringLiteral("verticalMove"), p.verticalMove);
    r.optional(QStringLiteral("horizontalMove"), p.horizontalMove);

    // Elements this version does not know are dropped rather than failing the item.
    if (auto names = r.value<QList<QString>>(QStringLiteral("livingElements"))) {
        // The known elements keep their stored order.
        for (const QString& name : *names)
            if (auto element = enumFromStored<LivingElement>(name))
                p.livingElements.append(*element);
    }

    r.optional(QStringLiteral("engineOverride"), p.engineOverride);
    r.withDefault(QStringLiteral("parallax"), p.parallax, false);
    r.optional(QStringLiteral("pairedWithID"), p.pairedWithID);
    // The older flag only feeds the pair migration; a malformed value is no reason to lose the item.
    p.legacyPairWithNext = r.object().value(QStringLiteral("pairWithNext")).toBool(false);
    // Read as text and not as the enum, so that older and unknown names can be mapped instead of
    // rejected.
    if (auto name = r.value<QString>(QStringLiteral("bRollMove")))
        p.bRollMove = bRollMoveNamed(*name);

    // The older key is consulted only when the current one is missing, so it cannot override a
    // current value.
    if (r.has(QStringLiteral("clipSeconds")))
        r.optional(QStringLiteral("clipSeconds"), p.clipSeconds);
    else
        r.optional(QStringLiteral("aiClipSeconds"), p.clipSeconds);

    r.optional(QStringLiteral("reframeFromHorizontal"), p.reframeFromHorizontal);
    r.optional(QStringLiteral("speedRamp"), p.speedRamp);
    r.withDefault(QStringLiteral("reversed"), p.reversed, false);
    r.optional(QStringLiteral("playbackSpeed"), p.playbackSpeed);
    r.optional(QStringLiteral("freezeSec"), p.freezeSec);
    r.withDefault(QStringLiteral("rotationQuarterTurns"), p.rotationQuarterTurns, 0);
    r.withDefault(QStringLiteral("mirrored"), p.mirrored, false);
    r.withDefault(QStringLiteral("extendMode"), p.extendMode, ClipExtendMode::none);
    r.optional(QStringLiteral("punchScale"), p.punchScale);
    r.optional(QStringLiteral("punchCenterX"), p.punchCenterX);
    r.optional(QStringLiteral("punchCenterY"), p.punchCenterY);
    r.optional(QStringLiteral("whiteBalance"), p.whiteBalance);
    r.optional(QStringLiteral("light"), p.light);
    r.optional(QStringLiteral("colorLabel"), p.colorLabel);
    r.optional(QStringLiteral("lens"), p.lens);
    r.optional(QStringLiteral("sourceStillIDs"), p.sourceStillIDs);
    r.optional(QStringLiteral("clipEngine"), p.clipEngine);
    r.optional(QStringLiteral("isStudioProxy"), p.isStudioProxy);
    r.optional(QStringLiteral("rampBlurAmount"), p.rampBlurAmount);
    r.optional(QStringLiteral("aiProvenance"), p.aiProvenance);
    r.optional(QStringLiteral("fabricationTier"), p.fabricationTier);
    r.optional(QStringLiteral("speedSections"), p.speedSections);
    r.optional(QStringLiteral("tag"), p.tag);
    r.optional(QStringLiteral("trimMarkers"), p.trimMarkers);
    // The reader has followed each read above, and finish() turns them into either the item or an
    // error.
    return r.finish(std::move(p));
}

// The item itself is not changed; only its written form is repaired.
QJsonObject toJson(const ProjectPhoto& photo)
{
    QJsonObject o = writtenFields(photo);
    QStringList changed;
    // The empty path marks the top level, where names get no leading dot.
    replaceNonFinite(o, writtenDefaults(), {}, changed);
    // One warning for the whole item, naming each affected field, instead of one per number.
    if (!changed.isEmpty())
        Log::warning(QStringLiteral("Quintara: media item %1 held numbers that are not finite (%2); "
                                    "they were saved as their defaults or left out")
                         .arg(TextForms::uuidText(photo.id), changed.join(QStringLiteral(", "))));
    return o;
}

// Equal items must hash alike, so a field may be fed here only if equality compares it too.
// Leaving one out would merely cause more collisions.
size_t qHash(const ProjectPhoto& p, size_t seed)
{
    HashFeed feed{seed};
    feed(p.id);
    feed(p.path);
    feed(p.kind);
    feed(p.trimStart);
    feed(p.trimLength);
    feed(p.horizontalOverlayText);
    feed(p.horizontalOverlaySubtitle);
    feed(p.verticalOverlayText);
    feed(p.verticalOverlaySubtitle);
    feed(p.motionStyle);
    feed(p.customMotionPrompt);
    feed(p.seed);
    feed(p.verticalCropCenterX);
    feed(p.verticalCropEndX);
    feed(p.verticalMove);
    feed(p.horizontalMove);
    feed(p.livingElements);
    feed(p.engineOverride);
    feed(p.parallax);
    feed(p.pairedWithID);
    // Part of the value in memory although it is not written, so an item read from an older file
    // can hash differently after being saved and read again.
    feed(p.legacyPairWithNext);
    feed(p.bRollMove);
    feed(p.clipSeconds);
    feed(p.reframeFromHorizontal);
    feed(p.speedRamp);
    feed(p.reversed);
    feed(p.playbackSpeed);
    feed(p.freezeSec);
    feed(p.rotationQuarterTurns);
    feed(p.mirrored);
    feed(p.extendMode);
    feed(p.punchScale);
    feed(p.punchCenterX);
    feed(p.punchCenterY);
    feed(p.whiteBalance);
    feed(p.light);
    feed(p.lens);
    feed(p.clipEngine);
    feed(p.sourceStillIDs);
    feed(p.isStudioProxy);
    feed(p.colorLabel);
    feed(p.rampBlurAmount);
    feed(p.speedSections);
    feed(p.aiProvenance);
    feed(p.fabricationTier);
    feed(p.tag);
    feed(p.trimMarkers);
    return feed.seed;
}
