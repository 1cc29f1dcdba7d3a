#pragma once

#include "Models/Listing/TransitionStyle.h"
#include "Platform/EnumTable.h"
#include "Platform/Json.h"

#include <QList>
#include <QString>

// The look of the big text moments of a Ririv film.
enum class RirivHitTreatment { slam, block, editorial };

template <>
struct EnumTraits<RirivHitTreatment> {
    static constexpr EnumEntry<RirivHitTreatment> entries[] = {
        {RirivHitTreatment::slam, "slam", "Slam"},
        {RirivHitTreatment::block, "block", "Block"},
        {RirivHitTreatment::editorial, "editorial", "Editorial"},
    };
};

// Optional components of the montage; the renderers decide what each changes in a film.
enum class RirivModifier { preHook, kineticCaptions, soundDesign, brandOutro };

template <>
struct EnumTraits<RirivModifier> {
    static constexpr EnumEntry<RirivModifier> entries[] = {
        {RirivModifier::preHook, "preHook", "Pre-hook"},
        {RirivModifier::kineticCaptions, "kineticCaptions", "Kinetic captions"},
        {RirivModifier::soundDesign, "soundDesign", "Sound design"},
        {RirivModifier::brandOutro, "brandOutro", "Brand outro"},
    };
};

// Camera motion inside one frame of the montage. Stored whole: every key is required.
struct RirivMotion {
    enum class Mode { none, push, punch, kenBurns };

    Mode mode = Mode::none;
    double travelPct = 0;  // for push and kenBurns
    bool alternate = true;  // every second frame runs its move in reverse
    double punchPct = 0;
    qint64 punchReleaseFrames = 7;  // video frames

    bool operator==(const RirivMotion&) const = default;

    static std::expected<RirivMotion, JsonError> fromJson(const QJsonValue& value);
};

template <>
struct EnumTraits<RirivMotion::Mode> {
    static constexpr EnumEntry<RirivMotion::Mode> entries[] = {
        {RirivMotion::Mode::none, "none", "Static"},
        {RirivMotion::Mode::push, "push", "Push"},
        {RirivMotion::Mode::punch, "punch", "Punch"},
        {RirivMotion::Mode::kenBurns, "kenBurns", "Ken Burns"},
    };
};

QJsonObject toJson(const RirivMotion& motion);
size_t qHash(const RirivMotion& motion, size_t seed = 0);

// Colour grade and grain; zero everywhere leaves the picture unchanged. Stored whole.
struct RirivGrade {
    double contrast = 0;
    double saturation = 0;  // -1 removes all colour
    double grainPct = 0;
    double warmth = 0;  // positive is warmer
    bool letterbox = false;

    bool operator==(const RirivGrade&) const = default;

    static std::expected<RirivGrade, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const RirivGrade& grade);
size_t qHash(const RirivGrade& grade, size_t seed = 0);

// Speed-ramp rates of a style that cuts real video. Stored whole.
struct RushTiming {
    double slowRate = 0.5;  // the crawl
    double fastRate = 2.8;  // the whip, reached on the beat

    bool operator==(const RushTiming&) const = default;

    static std::expected<RushTiming, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const RushTiming& timing);
size_t qHash(const RushTiming& timing, size_t seed = 0);

// The recipe of a beat-cut Ririv film. A listing stores only the id; the built-in slate and
// the installed packs live in RirivStyles.
struct RirivStyle {
    QString id;
    QString name;
    QString tagline;
    TransitionStyle transition = TransitionStyle::cut;
    double transitionSeconds = 0;
    qint64 maxFramesPerPhoto = 3;
    QList<qint64> holdPattern = {1};  // beats, cycled over the body frames
    qint64 rampHoldBeats = 2;
    double rampFraction = 0.15;  // share of frames at each end that form the ramps
    bool coldOpen = true;
    double introSeconds = 0;  // only without a cold open
    qint64 stingBeats = 2;
    qint64 maxHits = 7;  // hook and call to action included
    qint64 hitExtraBeats = 1;
    RirivHitTreatment hitTreatment = RirivHitTreatment::block;
    double hitTiltDegrees = 0;
    QString musicPrompt = defaultMusicPrompt();
    RirivMotion motion;
    RirivGrade grade;
    QList<RirivModifier> modifiers = {RirivModifier::brandOutro};
    bool videoMode = false;  // cuts real clips, rendered by the Rush renderer
    RushTiming rush;

    // The music brief of the built-in Ririv style, which a pack without one takes.
    static QString defaultMusicPrompt();

    // Built-in styles by name; equal to the slate entries of the same id. ("builtIn" keeps
    // builtInRush() apart from the rush field.)
    static const RirivStyle& builtInRiriv();
    static const RirivStyle& builtInPunch();
    static const RirivStyle& builtInEstate();
    static const RirivStyle& builtInRush();

    bool operator==(const RirivStyle&) const = default;

    static std::expected<RirivStyle, JsonError> fromJson(const QJsonValue& value);
};

// Writes every key, nested objects whole. A real field that is not finite cannot be stored
// (JSON has no such number); decoding never produces one.
QJsonObject toJson(const RirivStyle& style);
size_t qHash(const RirivStyle& style, size_t seed = 0);
