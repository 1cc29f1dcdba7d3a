/*
 * Builds the built-in edit style of each render format, recognizes those styles again by name, and
 * converts styles to and from JSON. presetName rebuilds the built-ins through defaultFor and
 * compares, so no name is stored: change one value and the style reads as Custom, set it back and
 * the name returns. A new field has to be added to the reader, the writer, the hash and
 * olderHorizontal by hand; only the defaulted equality picks it up by itself.
 */
#include "Models/Presets/FormatStyle.h"

#include <QHash>

// There are two families. The horizontal style is the struct's own member defaults; the other
// formats share one faster base, which ririv9x16 and ping9x16 then adjust, so an edit to the base
// reaches all of them.
FormatStyle FormatStyle::defaultFor(RenderFormat format)
{
    if (format == RenderFormat::horizontal16x9)
        return FormatStyle{};

    FormatStyle s;
    s.clipDuration = 2.0;
    s.pairSeconds = 6.0;
    s.transitionStyle = TransitionStyle::cut;
    s.transitionDuration = 0.0;
    s.cutOnBeats = true;
    s.motionEnergy = MotionEnergy::energetic;
    s.cardStyle = CardStyle::bold;
    s.cardDuration = 2.0;
    s.captionStyle = CaptionStyle::sceneCaption;
    s.pacingRecipe = PacingRecipe::standard;
    // The horizontal case cannot occur after the early return; it is listed because, without a
    // default branch, a compiler can warn about a format the switch does not name. Such a format
    // would keep the shared base.
    switch (format) {
    case RenderFormat::horizontal16x9:
    case RenderFormat::vertical9x16:
    case RenderFormat::portrait4x5:
        break;
    case RenderFormat::ririv9x16:
        s.pacingRecipe = PacingRecipe::ririv;
        break;
    case RenderFormat::ping9x16:
        // Ping ends up with 1.0 s clips, 1.5 s cards and no beat cutting, while the 6.0 s pairs
        // and the hard cut stay from the base.
        s.clipDuration = 1.0;
        s.cutOnBeats = false;
        s.cardDuration = 1.5;
        break;
    }
    return s;
}

QString FormatStyle::presetName() const
{
    // The comparison covers every field and takes doubles exactly: horizontal clips of 4.6 s
    // instead of 4.5 already mean Custom. portrait4x5 needs no test of its own, since its style
    // equals the vertical9x16 one and answers Reel.
    if (*this == defaultFor(RenderFormat::horizontal16x9))
        return QStringLiteral("Cinematic");
    if (*this == defaultFor(RenderFormat::vertical9x16))
        return QStringLiteral("Reel");
    if (*this == defaultFor(RenderFormat::ririv9x16))
        return QStringLiteral("Ririv");
    if (*this == defaultFor(RenderFormat::ping9x16))
        return QStringLiteral("Ping");
    return QStringLiteral("Custom");
}

FormatStyle FormatStyle::olderHorizontal(double clipDuration, TransitionStyle transition, double transitionDuration, bool cutOnBeats)
{
    // Every field is assigned, even where it equals the member default, so later changes to the
    // built-in style leave old files as they were. The cards last 3.0 s here against 3.5 in the
    // built-in style, so the result is never named Cinematic.
    FormatStyle s;
    s.clipDuration = clipDuration;
    s.pairSeconds = 10.0;
    s.transitionStyle = transition;
    s.transitionDuration = transitionDuration;
    s.cutOnBeats = cutOnBeats;
    s.motionEnergy = MotionEnergy::calm;
    s.cardStyle = CardStyle::elegant;
    s.cardDuration = 3.0;
    s.captionStyle = CaptionStyle::lowerThird;
    s.pacingRecipe = PacingRecipe::standard;
    s.cardTypographyID.reset();
    s.cardEntrance = CardEntrance::fade;
    s.introAfterShot = 0;
    s.introPresentation = IntroPresentation::card;
    s.introBackdrop = IntroBackdrop::scrim;
    return s;
}

std::expected<FormatStyle, JsonError> FormatStyle::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    FormatStyle s;
    r.required(QStringLiteral("clipDuration"), s.clipDuration);
    // The built-in pair length differs by lane, but an older file without the key always
    // meant 10 seconds.
    r.withDefault(QStringLiteral("pairSeconds"), s.pairSeconds, 10.0);
    r.required(QStringLiteral("transitionStyle"), s.transitionStyle);
    r.required(QStringLiteral("transitionDuration"), s.transitionDuration);
    r.required(QStringLiteral("cutOnBeats"), s.cutOnBeats);
    r.required(QStringLiteral("motionEnergy"), s.motionEnergy);
    r.required(QStringLiteral("cardStyle"), s.cardStyle);
    r.required(QStringLiteral("cardDuration"), s.cardDuration);
    r.withDefault(QStringLiteral("captionStyle"), s.captionStyle, CaptionStyle::lowerThird);
    // "pulse" is what files written before the recipe was renamed call the montage.
    if (value.toObject().value(QStringLiteral("pacingRecipe")) == QJsonValue(QStringLiteral("pulse")))
        s.pacingRecipe = PacingRecipe::ririv;
    else
        r.withDefault(QStringLiteral("pacingRecipe"), s.pacingRecipe, PacingRecipe::standard);
    r.optional(QStringLiteral("cardTypographyID"), s.cardTypographyID);
    r.withDefault(QStringLiteral("cardEntrance"), s.cardEntrance, CardEntrance::fade);
    r.withDefault(QStringLiteral("introAfterShot"), s.introAfterShot, qint64(0));
    r.withDefault(QStringLiteral("introPresentation"), s.introPresentation, IntroPresentation::card);
    r.withDefault(QStringLiteral("introBackdrop"), s.introBackdrop, IntroBackdrop::scrim);
    return r.finish(std::move(s));
}

QJsonObject toJson(const FormatStyle& s)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("clipDuration"), s.clipDuration);
    Json::put(o, QStringLiteral("pairSeconds"), s.pairSeconds);
    Json::put(o, QStringLiteral("transitionStyle"), s.transitionStyle);
    Json::put(o, QStringLiteral("transitionDuration"), s.transitionDuration);
    Json::put(o, QStringLiteral("cutOnBeats"), s.cutOnBeats);
    Json::put(o, QStringLiteral("motionEnergy"), s.motionEnergy);
    Json::put(o, QStringLiteral("cardStyle"), s.cardStyle);
    Json::put(o, QStringLiteral("cardDuration"), s.cardDuration);
    Json::put(o, QStringLiteral("captionStyle"), s.captionStyle);
    Json::put(o, QStringLiteral("pacingRecipe"), s.pacingRecipe);
    Json::put(o, QStringLiteral("cardTypographyID"), s.cardTypographyID);
    Json::put(o, QStringLiteral("cardEntrance"), s.cardEntrance);
    Json::put(o, QStringLiteral("introAfterShot"), s.introAfterShot);
    Json::put(o, QStringLiteral("introPresentation"), s.introPresentation);
    Json::put(o, QStringLiteral("introBackdrop"), s.introBackdrop);
    return o;
}

size_t qHash(const FormatStyle& s, size_t seed)
{
    seed = qHashMulti(seed, s.clipDuration, s.pairSeconds, int(s.transitionStyle), s.transitionDuration, s.cutOnBeats,
                      int(s.motionEnergy), int(s.cardStyle), s.cardDuration, int(s.captionStyle));
    // has_value is mixed in beside the text because no typography and an empty typography ID
    // compare unequal, yet value_or turns both into an empty string.
    seed = qHashMulti(seed, int(s.pacingRecipe), s.cardTypographyID.has_value(),
                      s.cardTypographyID.value_or(QString()), int(s.cardEntrance), s.introAfterShot,
                      int(s.introPresentation), int(s.introBackdrop));
    return seed;
}
