/*
 * Supplies the styles a Ririv film is cut from, either out of a fixed slate or out of the text of
 * a style pack. The slate is built on first use and then shared unchanged; the named accessors of
 * RirivStyle address it by position, so they depend on the order makeSlate() returns. A lookup by
 * id first goes through the map of retired ids and then scans the slate. Pack text takes a
 * separate path of parsing, decoding and bounding, and its result is handed to the caller without
 * entering the slate.
 */
#include "Models/Presets/RirivStyles.h"

#include "Platform/Json.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

using Mode = RirivMotion::Mode;
using enum RirivModifier;

// A field that is not assigned here keeps its default from RirivStyle, so changing a default there
// also changes the styles that leave it alone. Ririv, for example, sets neither holdPattern nor
// maxFramesPerPhoto and so runs on one beat per frame and at most three frames per photo.
QList<RirivStyle> makeSlate()
{
    RirivStyle ririv;
    ririv.id = QStringLiteral("ririv");
    ririv.name = QStringLiteral("Ririv");
    ririv.tagline = QStringLiteral("Hard cuts on the beat, a constant subtle push — energy from rhythm, not effects.");
    ririv.musicPrompt = RirivStyle::defaultMusicPrompt();
    // The values are positional: mode, travelPct, alternate, punchPct, punchReleaseFrames.
    // Reordering the fields of RirivMotion would silently change each style here, since most of
    // them are plain numbers.
    ririv.motion = RirivMotion{Mode::push, 4.0, true, 0, 7};
    ririv.modifiers = {kineticCaptions, brandOutro};

    RirivStyle teaser;
    teaser.id = QStringLiteral("teaser");
    teaser.name = QStringLiteral("Teaser");
    teaser.tagline =
        QStringLiteral("The just-listed hit — one photo per beat, three big text moments, done in ten seconds.");
    teaser.musicPrompt =
        QStringLiteral("Upbeat, friendly, 120-150 BPM with a clear downbeat - light and modern, never aggressive.");
    teaser.maxFramesPerPhoto = 1;
    teaser.rampHoldBeats = 1;
    teaser.rampFraction = 0.1;
    teaser.stingBeats = 3;
    teaser.maxHits = 3;
    teaser.motion = RirivMotion{Mode::push, 3.0, true, 0, 7};
    teaser.modifiers = {preHook, kineticCaptions, brandOutro};

    RirivStyle punch;
    punch.id = QStringLiteral("punch");
    punch.name = QStringLiteral("Punch");
    punch.tagline = QStringLiteral("A zoom pop lands on every hit — feature callouts with a snap.");
    punch.musicPrompt = QStringLiteral(
        "Energetic and confident around 110-125 BPM with a strong downbeat, clear accents, and a decisive drop.");
    // The pattern is cycled over the body frames, so holds run 2, 1, 1, 2, 1, 1 and three frames
    // take four beats.
    punch.holdPattern = {2, 1, 1};
    punch.rampFraction = 0.12;
    punch.maxHits = 6;
    // A punch takes its strength from punchPct, here 12, so travelPct stays 0.
    punch.motion = RirivMotion{Mode::punch, 0, true, 12.0, 7};
    punch.modifiers = {preHook, kineticCaptions, brandOutro};

    RirivStyle estate;
    estate.id = QStringLiteral("estate");
    estate.name = QStringLiteral("Estate");
    estate.tagline = QStringLiteral("The luxury cut — long holds, slow pushes, dissolves, a warm filmic grade.");
    estate.musicPrompt = QStringLiteral("Elegant, warm, ambient and cinematic, under 100 BPM with a soft but clearly "
                                        "defined pulse, refined and understated, no harsh drops.");
    estate.transition = TransitionStyle::crossfade;
    estate.transitionSeconds = 0.5;
    estate.maxFramesPerPhoto = 2;
    estate.holdPattern = {4};
    estate.rampHoldBeats = 4;
    estate.rampFraction = 0.1;
    // introSeconds counts only without a cold open, so this switch and the two seconds below
    // belong together.
    estate.coldOpen = false;
    estate.introSeconds = 2.0;
    estate.stingBeats = 3;
    estate.maxHits = 4;
    estate.hitExtraBeats = 2;
    estate.hitTreatment = RirivHitTreatment::editorial;
    estate.motion = RirivMotion{Mode::push, 2.5, true, 0, 7};
    // In field order: contrast 0.04, saturation -0.05 (slightly muted), grainPct 6, warmth 0.12
    // and no letterbox.
    estate.grade = RirivGrade{0.04, -0.05, 6.0, 0.12, false};
    estate.modifiers = {brandOutro};

    RirivStyle drift;
    drift.id = QStringLiteral("drift");
    drift.name = QStringLiteral("Drift");
    drift.tagline = QStringLiteral("Stills that move like footage — slow eased drift, cut on the bar.");
    drift.musicPrompt = QStringLiteral(
        "Calm, warm, and modern, under 100 BPM, a gentle steady pulse with soft builds and no harsh drops.");
    drift.maxFramesPerPhoto = 2;
    drift.holdPattern = {4};
    drift.rampHoldBeats = 4;
    drift.rampFraction = 0.1;
    drift.stingBeats = 3;
    drift.maxHits = 4;
    drift.hitExtraBeats = 2;
    drift.hitTreatment = RirivHitTreatment::editorial;
    drift.motion = RirivMotion{Mode::kenBurns, 6.0, true, 0, 7};
    drift.modifiers = {kineticCaptions, brandOutro};

    RirivStyle rush;
    rush.id = QStringLiteral("rush");
    rush.name = QStringLiteral("Rush");
    rush.tagline = QStringLiteral("The velocity edit — clips crawl, then whip on the beat. Real footage only.");
    rush.musicPrompt = QStringLiteral(
        "Hard-hitting and fast, 120-150 BPM, heavy downbeat with clear drops and builds - velocity-edit energy.");
    rush.maxFramesPerPhoto = 1;
    rush.holdPattern = {3, 2};
    rush.rampHoldBeats = 3;
    rush.rampFraction = 0;
    rush.maxHits = 1;
    rush.hitExtraBeats = 0;
    rush.motion = RirivMotion{Mode::none, 0, true, 0, 7};
    rush.modifiers = {preHook, brandOutro};
    rush.videoMode = true;
    rush.rush = RushTiming{0.5, 2.8};

    // The order is a contract: slateEntry() is called with fixed positions, and the style picker
    // shows the styles in this order.
    return {ririv, teaser, punch, estate, drift, rush};
}

// The reference points into the static slate, so it stays valid after the call. The index must lie
// within the slate.
const RirivStyle& slateEntry(qsizetype index)
{
    return RirivStyles::builtIn().at(index);
}

// A pack is outside input that every lookup reads, and a render sizes its work from the
// style: frames per photo, beats, seconds and rates decide how many frames get drawn. Values
// are kept as written within these bounds, which hold every sensible look with room to spare.
constexpr qsizetype kMaxHoldPatternLength = 64;
constexpr qsizetype kMaxModifiers = 16;
constexpr qint64 kMaxBeats = 64;  // any one hold, ramp hold, sting or extra hit beats
constexpr qint64 kMaxFramesPerPhoto = 16;
constexpr qint64 kMaxHits = 64;
constexpr qint64 kMaxPunchReleaseFrames = 300;
constexpr double kMaxTransitionSeconds = 10;
constexpr double kMaxIntroSeconds = 60;
constexpr double kMinRate = 0.1;  // a rate near zero would stretch one clip without end
constexpr double kMaxRate = 16;

// Takes the style by value, so it can be edited and returned without touching the caller's copy.
// Out-of-range values are pulled to the nearest bound instead of failing the pack: 40 frames per
// photo become 16, and -1 becomes 0.
RirivStyle bounded(RirivStyle s)
{
    s.maxFramesPerPhoto = std::clamp(s.maxFramesPerPhoto, qint64(0), kMaxFramesPerPhoto);
    // The size check matters because resize() also grows a list: without it, a pattern of three
    // holds would be padded with zeros up to 64. A longer pattern keeps its first 64 entries.
    if (s.holdPattern.size() > kMaxHoldPatternLength)
        s.holdPattern.resize(kMaxHoldPatternLength);
    for (qint64& beats : s.holdPattern)
        beats = std::clamp(beats, qint64(0), kMaxBeats);
    s.rampHoldBeats = std::clamp(s.rampHoldBeats, qint64(0), kMaxBeats);
    s.stingBeats = std::clamp(s.stingBeats, qint64(0), kMaxBeats);
    s.hitExtraBeats = std::clamp(s.hitExtraBeats, qint64(0), kMaxBeats);
    s.maxHits = std::clamp(s.maxHits, qint64(0), kMaxHits);
    s.motion.punchReleaseFrames = std::clamp(s.motion.punchReleaseFrames, qint64(0), kMaxPunchReleaseFrames);
    // Here too only a longer list may be resized; padding a short one would add value 0 of the
    // enum, which is preHook, and so switch on a component the pack did not ask for.
    if (s.modifiers.size() > kMaxModifiers)
        s.modifiers.resize(kMaxModifiers);
    s.transitionSeconds = std::clamp(s.transitionSeconds, 0.0, kMaxTransitionSeconds);
    s.introSeconds = std::clamp(s.introSeconds, 0.0, kMaxIntroSeconds);
    // Both rates have a lower bound above zero, unlike the counts and durations, which may be 0.
    s.rush.slowRate = std::clamp(s.rush.slowRate, kMinRate, kMaxRate);
    s.rush.fastRate = std::clamp(s.rush.fastRate, kMinRate, kMaxRate);
    return s;
}

}  // namespace

// These positions follow the list in makeSlate(): 0 Ririv, 2 Punch, 3 Estate, 5 Rush. Inserting or
// moving a style there means changing them here.
const RirivStyle& RirivStyle::builtInRiriv() { return slateEntry(0); }
const RirivStyle& RirivStyle::builtInPunch() { return slateEntry(2); }
const RirivStyle& RirivStyle::builtInEstate() { return slateEntry(3); }
const RirivStyle& RirivStyle::builtInRush() { return slateEntry(5); }

namespace RirivStyles {

// The function-local static is built once, on the first call, even when several threads arrive
// together, and does not depend on the initialisation order of other files.
const QList<RirivStyle>& builtIn()
{
    static const QList<RirivStyle> slate = makeSlate();
    return slate;
}

// Each target must be a current slate id, because builtInStyle() maps an id once and does not
// follow chains. The keys are style ids; the share preset that is also called ping is looked up
// elsewhere and is not affected.
const QMap<QString, QString>& legacyAliases()
{
    static const QMap<QString, QString> aliases = {
        {QStringLiteral("strobe"), QStringLiteral("ririv")},
        {QStringLiteral("surge"), QStringLiteral("ririv")},
        {QStringLiteral("glide"), QStringLiteral("estate")},
        {QStringLiteral("ping"), QStringLiteral("teaser")},
    };
    return aliases;
}

std::optional<RirivStyle> fromPack(const QByteArray& bytes)
{
    auto document = Json::parse(bytes);
    // Text that parses but holds an array or a bare value at the top is refused as well.
    if (!document || !document->isObject())
        return std::nullopt;
    auto style = RirivStyle::fromJson(document->object());
    if (!style)
        return std::nullopt;
    return bounded(std::move(*style));
}

std::optional<RirivStyle> builtInStyle(const QString& id)
{
    // The id itself is the fallback, so a current id passes through unchanged, while "glide"
    // becomes "estate". The comparison below is case-sensitive, and an id that matches nothing
    // gives no style.
    const QString wanted = legacyAliases().value(id, id);
    for (const RirivStyle& style : builtIn())
        if (style.id == wanted)
            return style;
    return std::nullopt;
}

}  // namespace RirivStyles
