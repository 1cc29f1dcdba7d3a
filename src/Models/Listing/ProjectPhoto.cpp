/*
 * Saves, loads, hashes and times one media item. Saving goes through toJson, which copies the
 * item, lets FiniteNumbers replace unusable numbers in the copy and hands that copy to
 * writtenFields; fromJson reads the same keys back, along with older ones. Timing starts from the
 * clip settings: resolvedSpeedSections turns them into a speed curve and onScreenSeconds adds up
 * the pieces of that curve. The key lists are kept by hand, so a new stored field needs a line in
 * writtenFields, fromJson and qHash, and one in FiniteNumbers if it holds a double.
 */
#include "Models/Listing/ProjectPhoto.h"
#include "Models/Listing/ShotRules.h"

#include "Models/Common/RecordHash.h"
#include "Models/Listing/SpeedMath.h"
#include "Platform/Log.h"
#include "Platform/TextForms.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

// Move names that earlier versions stored before the b-roll moves were reduced to eight.
struct OlderMoveName {
    // Views a string literal, which lives as long as the program, so the table owns nothing.
    std::string_view name;
    BRollMove move;
};

// Several old names fold into one move and the finer direction is lost: craneUpLookUp and
// craneUpLookDown both become craneUp, and pushLeft and pushRight both become pushIn.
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

// Tries the current stored names first, then the older table, then settles for pushIn. It cannot
// fail, so an unknown move name never costs the reader the whole item.
BRollMove bRollMoveNamed(const QString& name)
{
    if (auto move = enumFromStored<BRollMove>(name))
        return *move;
    // The length is passed along because a string_view does not promise a terminating null.
    for (const auto& older : olderMoveNames)
        if (name == QLatin1StringView(older.name.data(), qsizetype(older.name.size())))
            return older.move;
    // Same value as the member's default in ProjectPhoto, so an unknown name reads like a missing
    // key. The unknown text is not kept, and the next save writes pushIn.
    return BRollMove::pushIn;
}

// Expects numbers that are already finite, so callers go through toJson. The clip's settings are
// written flat beside the item's own keys, not under a nested object. legacyPairWithNext has no
// key here and so does not survive a save.
QJsonObject writtenFields(const ProjectPhoto& p)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), p.id);
    Json::put(o, QStringLiteral("path"), p.path);
    Json::put(o, QStringLiteral("kind"), p.kind);
    Json::put(o, QStringLiteral("trimStart"), p.clip.trimStart);
    Json::put(o, QStringLiteral("trimLength"), p.clip.trimLength);

    // The older overlayText and overlaySubtitle keys are not written, so an item saved without
    // captions reads back without captions whichever branch fromJson takes.
    Json::put(o, QStringLiteral("horizontalOverlayText"), p.horizontalOverlayText);
    Json::put(o, QStringLiteral("horizontalOverlaySubtitle"), p.horizontalOverlaySubtitle);
    Json::put(o, QStringLiteral("verticalOverlayText"), p.verticalOverlayText);
    Json::put(o, QStringLiteral("verticalOverlaySubtitle"), p.verticalOverlaySubtitle);

    Json::put(o, QStringLiteral("motionStyle"), p.motionStyle);
    Json::put(o, QStringLiteral("customMotionPrompt"), p.customMotionPrompt);
    Json::put(o, QStringLiteral("seed"), p.clip.seed);
    Json::put(o, QStringLiteral("verticalCropCenterX"), p.clip.verticalCropCenterX);
    Json::put(o, QStringLiteral("verticalCropEndX"), p.clip.verticalCropEndX);
    Json::put(o, QStringLiteral("verticalMove"), p.verticalMove);
    Json::put(o, QStringLiteral("horizontalMove"), p.horizontalMove);
    Json::put(o, QStringLiteral("livingElements"), p.livingElements);
    Json::put(o, QStringLiteral("engineOverride"), p.engineOverride);
    Json::put(o, QStringLiteral("parallax"), p.parallax);
    Json::put(o, QStringLiteral("pairedWithID"), p.pairedWithID);
    Json::put(o, QStringLiteral("bRollMove"), p.bRollMove);
    // Written under the current name only; fromJson still accepts aiClipSeconds when this key is
    // missing.
    Json::put(o, QStringLiteral("clipSeconds"), p.clipSeconds);
    Json::put(o, QStringLiteral("reframeFromHorizontal"), p.reframeFromHorizontal);

    Json::put(o, QStringLiteral("speedRamp"), p.clip.speedRamp);
    Json::put(o, QStringLiteral("reversed"), p.clip.reversed);
    Json::put(o, QStringLiteral("playbackSpeed"), p.clip.playbackSpeed);
    Json::put(o, QStringLiteral("freezeSec"), p.clip.freezeSec);
    Json::put(o, QStringLiteral("rotationQuarterTurns"), p.clip.rotationQuarterTurns);
    Json::put(o, QStringLiteral("mirrored"), p.clip.mirrored);
    Json::put(o, QStringLiteral("extendMode"), p.clip.extendMode);
    Json::put(o, QStringLiteral("punchScale"), p.clip.punchScale);
    Json::put(o, QStringLiteral("punchCenterX"), p.clip.punchCenterX);
    Json::put(o, QStringLiteral("punchCenterY"), p.clip.punchCenterY);

    Json::put(o, QStringLiteral("whiteBalance"), p.clip.whiteBalance);
    Json::put(o, QStringLiteral("rampBlurAmount"), p.clip.rampBlurAmount);
    Json::put(o, QStringLiteral("aiProvenance"), p.aiProvenance);
    Json::put(o, QStringLiteral("speedSections"), p.clip.speedSections);
    Json::put(o, QStringLiteral("light"), p.clip.light);
    Json::put(o, QStringLiteral("colorLabel"), p.colorLabel);
    Json::put(o, QStringLiteral("lens"), p.clip.lens);
    Json::put(o, QStringLiteral("sourceStillIDs"), p.sourceStillIDs);
    Json::put(o, QStringLiteral("clipEngine"), p.clipEngine);
    Json::put(o, QStringLiteral("isStudioProxy"), p.isStudioProxy);
    Json::put(o, QStringLiteral("tag"), p.tag);
    Json::put(o, QStringLiteral("trimMarkers"), p.trimMarkers);
    Json::put(o, QStringLiteral("fabricationTier"), p.fabricationTier);
    return o;
}

// Qt would write a number that is not finite as null, and the codec's last resort is 0 with a
// warning for each number. An item is put right before it is written instead, with one warning
// naming its fields: its own optional numbers are left out, trimStart becomes 0, a nested
// record's number takes that record's default, and a list element holding one is dropped.
struct FiniteNumbers {
    // Names of the altered fields in the order they were met. An empty list means nothing was
    // altered, which is how toJson decides whether to warn.
    QStringList changed;

    // For numbers that must exist: NaN and both infinities give way to the fallback.
    void fix(double& value, double fallback, const QString& name)
    {
        if (!std::isfinite(value)) {
            value = fallback;
            changed.append(name);
        }
    }

    // For numbers that may be absent: a bad value is removed instead of replaced, and an optional
    // that was already empty is neither touched nor reported.
    void fix(std::optional<double>& value, const QString& name)
    {
        if (value && !std::isfinite(*value)) {
            value.reset();
            changed.append(name);
        }
    }

    // Walks pointers to double members, so one body serves every nested record type. The fallback
    // for a member is the same member of a default-built R. With a NaN barrel in the lens record,
    // the value becomes ClipLens's default barrel and "lens.barrel" goes on the list.
    template <class R>
    void fixFields(R& record, std::initializer_list<std::pair<double R::*, const char*>> fields, const QString& name)
    {
        const R defaults{};
        for (const auto& [field, key] : fields)
            fix(record.*field, defaults.*field, name + u'.' + QLatin1StringView(key));
    }

    // An absent record stays absent. A present one stays present even if all its listed numbers
    // had to be replaced.
    template <class R>
    void fixRecord(std::optional<R>& record, std::initializer_list<std::pair<double R::*, const char*>> fields,
                   const QString& name)
    {
        if (record)
            fixFields(*record, fields, name);
    }

    // Repairs both keyframes separately, so the report says which end was bad: an infinite zoom in
    // the last keyframe of the vertical move is listed as "verticalMove.end.zoom".
    void fixMove(std::optional<CameraMove>& move, const QString& name)
    {
        if (!move)
            return;
        // The pairs hold pointers, so the repairs land in the move itself and not in copies of its
        // keyframes.
        for (auto [keyframe, key] : {std::pair{&move->start, ".start"}, std::pair{&move->end, ".end"}})
            fixFields(*keyframe,
                      {{&CameraKeyframe::cx, "cx"}, {&CameraKeyframe::cy, "cy"}, {&CameraKeyframe::zoom, "zoom"}},
                      name + QLatin1StringView(key));
    }

    // The list's name is reported once however many elements go: markers {1.0, NaN, 3.0} become
    // {1.0, 3.0} with one entry. A list that loses every element stays present but empty.
    template <class T, class Finite>
    void dropFrom(std::optional<QList<T>>& list, Finite isFinite, const QString& name)
    {
        if (list && list->removeIf([&](const T& element) { return !isFinite(element); }) > 0)
            changed.append(name);
    }

    // Changes the item in place, which is why toJson passes a copy. Fields are named one by one,
    // so a new double is not covered until it is entered here.
    void apply(ProjectPhoto& p)
    {
        fix(p.clip.trimStart, 0, QStringLiteral("trimStart"));
        // Only the first entry spells out std::pair; it fixes the element type for the braced
        // entries after it. Each pointer leads to an optional, so a bad value is cleared and the
        // field reads back as never set.
        for (auto [field, key] : {std::pair{&p.clip.trimLength, "trimLength"},
                                  {&p.clip.verticalCropCenterX, "verticalCropCenterX"},
                                  {&p.clip.verticalCropEndX, "verticalCropEndX"},
                                  {&p.clipSeconds, "clipSeconds"},
                                  {&p.clip.playbackSpeed, "playbackSpeed"},
                                  {&p.clip.freezeSec, "freezeSec"},
                                  {&p.clip.punchScale, "punchScale"},
                                  {&p.clip.punchCenterX, "punchCenterX"},
                                  {&p.clip.punchCenterY, "punchCenterY"},
                                  {&p.clip.rampBlurAmount, "rampBlurAmount"}})
            fix(*field, QLatin1StringView(key));

        fixMove(p.verticalMove, QStringLiteral("verticalMove"));
        fixMove(p.horizontalMove, QStringLiteral("horizontalMove"));
        fixRecord(p.clip.speedRamp,
                  {{&SpeedRamp::startSec, "startSec"}, {&SpeedRamp::endSec, "endSec"}, {&SpeedRamp::rate, "rate"},
                   {&SpeedRamp::easeSec, "easeSec"}},
                  QStringLiteral("speedRamp"));
        // The neutral values are optionals and are cleared when bad, whereas fixRecord takes
        // pointers to plain doubles. That is why one record is handled in two steps.
        if (p.clip.whiteBalance) {
            fix(p.clip.whiteBalance->neutralR, QStringLiteral("whiteBalance.neutralR"));
            fix(p.clip.whiteBalance->neutralG, QStringLiteral("whiteBalance.neutralG"));
            fix(p.clip.whiteBalance->neutralB, QStringLiteral("whiteBalance.neutralB"));
        }
        fixRecord(p.clip.whiteBalance, {{&WhiteBalance::tempKelvin, "tempKelvin"}, {&WhiteBalance::tint, "tint"}},
                  QStringLiteral("whiteBalance"));
        fixRecord(p.clip.light,
                  {{&ClipLight::exposureEV, "exposureEV"}, {&ClipLight::shadows, "shadows"},
                   {&ClipLight::highlights, "highlights"}, {&ClipLight::contrast, "contrast"},
                   {&ClipLight::vibrance, "vibrance"}},
                  QStringLiteral("light"));
        fixRecord(p.clip.lens,
                  {{&ClipLens::keystoneV, "keystoneV"}, {&ClipLens::keystoneH, "keystoneH"},
                   {&ClipLens::levelDegrees, "levelDegrees"}, {&ClipLens::barrel, "barrel"},
                   {&ClipLens::vignetteRemoval, "vignetteRemoval"}},
                  QStringLiteral("lens"));
        fixRecord(p.tag, {{&MediaTag::confidence, "confidence"}}, QStringLiteral("tag"));
        // A section goes as a whole when either number is bad, since a start without a rate, or
        // the reverse, describes nothing. If none is left, resolvedSpeedSections treats the empty
        // list like a missing one and uses the constant speed and the ramp.
        dropFrom(
            p.clip.speedSections,
            [](const SpeedSection& s) { return std::isfinite(s.startSec) && std::isfinite(s.rate); },
            QStringLiteral("speedSections"));
        dropFrom(p.trimMarkers, [](double t) { return std::isfinite(t); }, QStringLiteral("trimMarkers"));
    }
};

// Feeds one value after another into a hash, the way the record's equality sees them.
struct HashFeed {
    // Running result: the caller sets the starting seed and reads the hash from here after the
    // last value.
    size_t seed;

    // General case for single values. Lists and optional lists match the more specialised
    // overloads below, so they are taken apart before they reach RecordHash.
    template <class T>
    void operator()(const T& value)
    {
        seed = RecordHash::combine(seed, value);
    }

    // Feeds presence before content, because equality tells a missing list from an empty one: a
    // missing list feeds just false, an empty one feeds true and then a count of 0.
    template <class T>
    void operator()(const std::optional<QList<T>>& list)
    {
        (*this)(list.has_value());
        if (list)
            (*this)(*list);
    }

    // A list feeds its count first, so an empty list and a shorter one hash apart.
    template <class T>
    void operator()(const QList<T>& list)
    {
        (*this)(list.size());
        for (const T& element : list)
            (*this)(element);
    }
};

}  // namespace

// Repeated ids are kept, so the result has the same length as the input and an index means the
// same item in both.
QList<QUuid> ProjectPhoto::ids(const QList<ProjectPhoto>& items)
{
    QList<QUuid> ids;
    ids.reserve(items.size());
    for (const ProjectPhoto& item : items)
        ids.append(item.id);
    return ids;
}

// A given kind wins over the one derived from the path. value_or evaluates its argument first, so
// forPath runs even when its answer is not needed.
ProjectPhoto ProjectPhoto::make(const QString& path, std::optional<MediaKind> kind)
{
    ProjectPhoto p;
    p.id = QUuid::createUuid();
    p.path = path;
    p.kind = kind.value_or(MediaKinds::forPath(path));
    return p;
}

// Passing no text clears the caption. The subtitles are left alone, and setting one format other
// than horizontal changes the caption for all of those formats.
void ProjectPhoto::setOverlayText(const std::optional<QString>& text, RenderFormat format)
{
    if (format == RenderFormat::horizontal16x9)
        horizontalOverlayText = text;
    else
        verticalOverlayText = text;
}

// The horizontal format returns its stored move or nothing; the crop pan never stands in there.
// For the other formats an explicit vertical move beats the pan. With no start centre and an end
// of 0.7, the pan runs from x 0.5 to x 0.7 at mid height and zoom 1.0.
std::optional<CameraMove> ProjectPhoto::resolvedMove(RenderFormat format) const
{
    if (format == RenderFormat::horizontal16x9)
        return horizontalMove;
    if (verticalMove)
        return verticalMove;
    // The end position is what makes a pan. A centre without an end is a fixed crop, so there is
    // no move to return.
    if (!clip.verticalCropEndX)
        return std::nullopt;
    // The pan's centres go into the move as they stand: stored listings keep the framing they
    // were made with.
    return CameraMove{CameraKeyframe{clip.verticalCropCenterX.value_or(0.5), 0.5, 1.0},
                      CameraKeyframe{*clip.verticalCropEndX, 0.5, 1.0}, MoveEasing::smooth};
}

// The rule works on ClipSettings alone, so a shot that carries only a copy of the clip can be
// asked the same question and get the same answer.
bool ProjectPhoto::isTimeRemapped() const { return ShotRules::isTimeRemapped(clip); }

// Builds at most three sections, each running until the next one starts: before, during and after
// the ramp. For a window of 0 to 10, speed 1.5 and an active ramp from 4 to 6 at rate 0.5, the
// list passed to normalized is 0 at 1.5, 4 at 0.75 and 6 at 1.5.
QList<SpeedSection> ProjectPhoto::resolvedSpeedSections(double windowStart, double windowEnd) const
{
    // Explicit sections win outright: neither playbackSpeed nor the ramp is multiplied in.
    if (clip.speedSections && !clip.speedSections->isEmpty())
        return SpeedMath::normalized(*clip.speedSections, windowStart, windowEnd);

    // A speed that is not a number plays at normal speed, as in ClipTiming.
    const std::optional<double>& speed = clip.playbackSpeed;
    // The NaN test has to come first, since std::clamp would hand NaN straight back. A stored 8
    // becomes 4 and 0.1 becomes 0.25. The limit covers the constant speed alone; a ramp rate is
    // multiplied in afterwards, so 4 with a ramp of 2 gives 8 at this point.
    const double c = speed && !std::isnan(*speed) ? std::clamp(*speed, 0.25, 4.0) : 1.0;
    // The ramp is dereferenced right after this test, so isActiveRamp has to stay false for an
    // empty ramp.
    if (!ShotRules::isActiveRamp(clip.speedRamp))
        return {SpeedSection{windowStart, c}};

    // Bounds written out rather than std::clamp, which an inverted window would make undefined.
    const double r = clip.speedRamp->rate;
    // g and e are the ramp's start and end cut to the window, with e never before g. In a window
    // of 2 to 8, a ramp from 1 to 12 gives 2 and 8, so one section covers everything. A ramp
    // stored as 5 to 3 gives 5 for both and so has no length.
    const double g = std::min(std::max(clip.speedRamp->startSec, windowStart), windowEnd);
    const double e = std::min(std::max(clip.speedRamp->endSec, g), windowEnd);
    QList<SpeedSection> sections{SpeedSection{windowStart, c}};
    // A ramp that is already running at the window's start takes over the opening section, which
    // avoids two sections with the same start.
    if (windowStart < g)
        sections.append(SpeedSection{g, c * r});
    else
        sections.first().rate = c * r;
    // The constant speed returns only if some of the window is left after the ramp.
    if (e < windowEnd)
        sections.append(SpeedSection{e, c});
    return SpeedMath::normalized(sections, windowStart, windowEnd);
}

// The window is a length of source time counted from trimStart. The caller chooses it; trimLength
// is not consulted here. At normal speed, a window of 6 with a freeze of 1.5 gives 7.5.
double ProjectPhoto::onScreenSeconds(double window) const
{
    const double ws = clip.trimStart;
    const double we = clip.trimStart + window;
    double total = 0;
    for (const SpeedMath::Piece& piece : SpeedMath::pieces(ws, we, resolvedSpeedSections(ws, we)))
        total += piece.onScreen;
    // The freeze is added after the speed curve, so speed does not shorten it. The comparison is
    // false for NaN as well as for negative values, so neither reaches the total.
    if (clip.freezeSec && *clip.freezeSec >= 0)
        total += *clip.freezeSec;
    return total;
}

bool ProjectPhoto::hasClipEffects() const { return ShotRules::hasClipEffects(clip); }

// The reads report nothing at the call; a failure is held by the reader and comes out through
// finish. This function applies no ranges of its own: turns, crop positions and speeds arrive as
// stored, and resolvedSpeedSections limits the constant speed when it uses it.
std::expected<ProjectPhoto, JsonError> ProjectPhoto::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    ProjectPhoto p;
    r.required(QStringLiteral("id"), p.id);
    r.required(QStringLiteral("path"), p.path);
    // The path has to be read before this line, because the fallback derives the kind from it.
    r.withDefaultFrom(QStringLiteral("kind"), p.kind, [&] { return MediaKinds::forPath(p.path); });
    r.withDefault(QStringLiteral("trimStart"), p.clip.trimStart, 0.0);
    r.optional(QStringLiteral("trimLength"), p.clip.trimLength);

    // One current key is enough to choose the current form for all four fields. A file with just
    // verticalOverlayText therefore leaves the horizontal caption empty and does not fill it from
    // the older shared one.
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
    r.optional(QStringLiteral("seed"), p.clip.seed);
    r.optional(QStringLiteral("verticalCropCenterX"), p.clip.verticalCropCenterX);
    r.optional(QStringLiteral("verticalCropEndX"), p.clip.verticalCropEndX);
    r.optional(QStringLiteral("verticalMove"), p.verticalMove);
    r.optional(QStringLiteral("horizontalMove"), p.horizontalMove);

    // Elements this version does not know are dropped rather than failing the item.
    if (auto names = r.value<QList<QString>>(QStringLiteral("livingElements"))) {
        // Order and repeats are kept. An element dropped here is also gone from the file after the
        // next save.
        for (const QString& name : *names)
            if (auto element = enumFromStored<LivingElement>(name))
                p.livingElements.append(*element);
    }

    r.optional(QStringLiteral("engineOverride"), p.engineOverride);
    r.withDefault(QStringLiteral("parallax"), p.parallax, false);
    r.optional(QStringLiteral("pairedWithID"), p.pairedWithID);
    // The older flag only feeds the pair migration; a malformed value is no reason to lose the item.
    p.legacyPairWithNext = r.object().value(QStringLiteral("pairWithNext")).toBool(false);
    // Read as text and not as the enumeration, so that older names can still be mapped. Without
    // the key the member keeps its default.
    if (auto name = r.value<QString>(QStringLiteral("bRollMove")))
        p.bRollMove = bRollMoveNamed(*name);

    // The older key is consulted only when the current one is missing, so it cannot override a
    // newer value.
    if (r.has(QStringLiteral("clipSeconds")))
        r.optional(QStringLiteral("clipSeconds"), p.clipSeconds);
    else
        r.optional(QStringLiteral("aiClipSeconds"), p.clipSeconds);

    r.optional(QStringLiteral("reframeFromHorizontal"), p.reframeFromHorizontal);
    r.optional(QStringLiteral("speedRamp"), p.clip.speedRamp);
    r.withDefault(QStringLiteral("reversed"), p.clip.reversed, false);
    r.optional(QStringLiteral("playbackSpeed"), p.clip.playbackSpeed);
    r.optional(QStringLiteral("freezeSec"), p.clip.freezeSec);
    r.withDefault(QStringLiteral("rotationQuarterTurns"), p.clip.rotationQuarterTurns, 0);
    r.withDefault(QStringLiteral("mirrored"), p.clip.mirrored, false);
    r.withDefault(QStringLiteral("extendMode"), p.clip.extendMode, ClipExtendMode::none);
    r.optional(QStringLiteral("punchScale"), p.clip.punchScale);
    r.optional(QStringLiteral("punchCenterX"), p.clip.punchCenterX);
    r.optional(QStringLiteral("punchCenterY"), p.clip.punchCenterY);
    r.optional(QStringLiteral("whiteBalance"), p.clip.whiteBalance);
    r.optional(QStringLiteral("light"), p.clip.light);
    r.optional(QStringLiteral("colorLabel"), p.colorLabel);
    r.optional(QStringLiteral("lens"), p.clip.lens);
    r.optional(QStringLiteral("sourceStillIDs"), p.sourceStillIDs);
    r.optional(QStringLiteral("clipEngine"), p.clipEngine);
    r.optional(QStringLiteral("isStudioProxy"), p.isStudioProxy);
    r.optional(QStringLiteral("rampBlurAmount"), p.clip.rampBlurAmount);
    r.optional(QStringLiteral("aiProvenance"), p.aiProvenance);
    r.optional(QStringLiteral("fabricationTier"), p.fabricationTier);
    r.optional(QStringLiteral("speedSections"), p.clip.speedSections);
    r.optional(QStringLiteral("tag"), p.tag);
    r.optional(QStringLiteral("trimMarkers"), p.trimMarkers);
    return r.finish(std::move(p));
}

// The caller's item is not changed. It keeps its bad numbers in memory, so saving it again warns
// again.
QJsonObject toJson(const ProjectPhoto& photo)
{
    ProjectPhoto finite = photo;
    FiniteNumbers numbers;
    numbers.apply(finite);
    if (!numbers.changed.isEmpty())
        Log::warning(QStringLiteral("Quintara: media item %1 held numbers that are not finite (%2); "
                                    "they were saved as their defaults or left out")
                         .arg(TextForms::uuidText(photo.id), numbers.changed.join(QStringLiteral(", "))));
    // The repaired copy is written, not the argument.
    return writtenFields(finite);
}

// Must agree with the defaulted equality: equal items have to give equal hashes, so nothing may be
// fed that equality ignores. Leaving a compared field out would still be correct but would cause
// more collisions.
size_t qHash(const ProjectPhoto& p, size_t seed)
{
    HashFeed feed{seed};
    feed(p.id);
    feed(p.path);
    feed(p.kind);
    feed(p.clip.trimStart);
    feed(p.clip.trimLength);
    feed(p.horizontalOverlayText);
    feed(p.horizontalOverlaySubtitle);
    feed(p.verticalOverlayText);
    feed(p.verticalOverlaySubtitle);
    feed(p.motionStyle);
    feed(p.customMotionPrompt);
    feed(p.clip.seed);
    feed(p.clip.verticalCropCenterX);
    feed(p.clip.verticalCropEndX);
    feed(p.verticalMove);
    feed(p.horizontalMove);
    feed(p.livingElements);
    feed(p.engineOverride);
    feed(p.parallax);
    feed(p.pairedWithID);
    // Counts although it is never written, since equality compares it too. An item read from an
    // older file with the flag set therefore differs from the same item after a save and reload.
    feed(p.legacyPairWithNext);
    feed(p.bRollMove);
    feed(p.clipSeconds);
    feed(p.reframeFromHorizontal);
    feed(p.clip.speedRamp);
    feed(p.clip.reversed);
    feed(p.clip.playbackSpeed);
    feed(p.clip.freezeSec);
    feed(p.clip.rotationQuarterTurns);
    feed(p.clip.mirrored);
    feed(p.clip.extendMode);
    feed(p.clip.punchScale);
    feed(p.clip.punchCenterX);
    feed(p.clip.punchCenterY);
    feed(p.clip.whiteBalance);
    feed(p.clip.light);
    feed(p.clip.lens);
    feed(p.clipEngine);
    // Goes through the optional-list overload, so a missing list and an empty one feed different
    // values.
    feed(p.sourceStillIDs);
    feed(p.isStudioProxy);
    feed(p.colorLabel);
    feed(p.clip.rampBlurAmount);
    feed(p.clip.speedSections);
    feed(p.aiProvenance);
    feed(p.fabricationTier);
    feed(p.tag);
    feed(p.trimMarkers);
    return feed.seed;
}
