#pragma once

#include "Platform/EnumTable.h"

#include <QString>

#include <array>

class Defaults;

// The user's switches over the application's AI: one per feature, on until turned off, and one
// that allows outbound web actions, off until turned on. Read from the settings at every call,
// so a change in the settings applies to the next question.
namespace AIControls {

enum class Feature { script, captions, photoOrder, cameraMoves, rooms, preflight, voice, music };

inline constexpr std::array<Feature, 8> allFeatures{Feature::script,      Feature::captions, Feature::photoOrder,
                                                    Feature::cameraMoves, Feature::rooms,    Feature::preflight,
                                                    Feature::voice,       Feature::music};

inline const QString webOutboundKey = QStringLiteral("ai.webOutbound");
// "ai.feature." followed by the feature's raw value.
QString featureKey(Feature feature);

// On unless a Bool false is stored.
bool isEnabled(Feature feature, const Defaults& defaults);
bool isEnabled(Feature feature);
// Off unless a Bool true is stored.
bool webOutboundEnabled(const Defaults& defaults);
bool webOutboundEnabled();

}  // namespace AIControls

template <>
struct EnumTraits<AIControls::Feature> {
    static constexpr EnumEntry<AIControls::Feature> entries[] = {
        {AIControls::Feature::script, "script", "Script"},
        {AIControls::Feature::captions, "captions", "Captions"},
        {AIControls::Feature::photoOrder, "photoOrder", "Photo Order"},
        {AIControls::Feature::cameraMoves, "cameraMoves", "Camera Moves"},
        {AIControls::Feature::rooms, "rooms", "Rooms"},
        {AIControls::Feature::preflight, "preflight", "Pre-flight"},
        {AIControls::Feature::voice, "voice", "Voice"},
        {AIControls::Feature::music, "music", "Music"},
    };
};
