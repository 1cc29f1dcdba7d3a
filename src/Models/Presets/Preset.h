#pragma once

#include "Models/Listing/AnimationEngine.h"
#include "Models/Presets/FormatStyle.h"
#include "Models/Common/NamedProfile.h"
#include "Models/Listing/RenderFormat.h"
#include "Platform/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct Project;

// A named bundle of a listing's look, saved once and applied to other listings: the Cinema and
// Reel styles, their music, the engine, the render formats and the voice-over voice and tone.
struct Preset {
    QUuid id;
    QString name;
    FormatStyle horizontalStyle = FormatStyle::defaultFor(RenderFormat::horizontal16x9);
    FormatStyle verticalStyle = FormatStyle::defaultFor(RenderFormat::vertical9x16);
    std::optional<QString> horizontalMusicTrackPath;
    std::optional<QString> verticalMusicTrackPath;
    AnimationEngine animationEngine = AnimationEngine::kenBurns;
    QList<RenderFormat> renderFormats = {RenderFormat::horizontal16x9, RenderFormat::vertical9x16};
    std::optional<QString> voiceoverVoiceID;  // for both voice-overs
    std::optional<QString> voiceoverTone;     // a ScriptTone's text, for both voice-overs

    // A new preset capturing the listing's look. The voice and tone come from the Cinema
    // voice-over; the Reel voice-over, the Ririv and Ping lanes and the rest are not captured.
    static Preset make(const QString& name, const Project& project);

    bool operator==(const Preset&) const = default;

    // Reads the current form and the older one that kept one music file and flat style keys.
    static std::expected<Preset, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const Preset& preset);
size_t qHash(const Preset& preset, size_t seed = 0);

static_assert(NamedProfile<Preset>);
