#pragma once

#include "Models/Presets/CaptionStyle.h"
#include "Models/Branding/CardEntrance.h"
#include "Models/Branding/CardStyle.h"
#include "Models/Listing/IntroBackdrop.h"
#include "Models/Listing/IntroPresentation.h"
#include "Models/Listing/MotionEnergy.h"
#include "Models/Listing/PacingRecipe.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/TransitionStyle.h"
#include "Platform/Json.h"

#include <QString>

#include <optional>

// The style of one edit lane: timing, hand-overs, motion, cards, captions and the intro's place.
// A default-made style is the built-in horizontal one.
struct FormatStyle {
    double clipDuration = 4.5;  // seconds
    double pairSeconds = 10.0;  // length of an AI clip between a pair of stills
    TransitionStyle transitionStyle = TransitionStyle::crossfade;
    double transitionDuration = 0.6;
    bool cutOnBeats = true;
    MotionEnergy motionEnergy = MotionEnergy::calm;
    CardStyle cardStyle = CardStyle::elegant;
    double cardDuration = 3.5;
    CaptionStyle captionStyle = CaptionStyle::lowerThird;
    PacingRecipe pacingRecipe = PacingRecipe::standard;
    std::optional<QString> cardTypographyID;  // none: the brand's own fonts
    CardEntrance cardEntrance = CardEntrance::fade;
    qint64 introAfterShot = 0;  // 0 opens the film with the intro
    IntroPresentation introPresentation = IntroPresentation::card;
    IntroBackdrop introBackdrop = IntroBackdrop::scrim;

    static FormatStyle defaultFor(RenderFormat format);

    // The horizontal style as older files kept it: only the timing, the transition and beat
    // cutting were stored; everything else was fixed then.
    static FormatStyle olderHorizontal(double clipDuration, TransitionStyle transition, double transitionDuration, bool cutOnBeats);

    // "Cinematic", "Reel", "Ririv" or "Ping" for an unchanged built-in style, else "Custom".
    QString presetName() const;

    bool isPulsePaced() const { return pacingRecipe == PacingRecipe::ririv; }

    bool operator==(const FormatStyle&) const = default;

    static std::expected<FormatStyle, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const FormatStyle& style);
size_t qHash(const FormatStyle& style, size_t seed = 0);
