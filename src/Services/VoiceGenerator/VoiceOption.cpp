/*
 * Builds the fixed list of voices on the first call and hands out the same list afterwards, so
 * callers may keep the reference while the program runs.
 */
#include "Services/VoiceGenerator/VoiceOption.h"

const QList<VoiceOption>& VoiceOption::presets()
{
    static const QList<VoiceOption> voices = {
        {QStringLiteral("21m00Tcm4TlvDq8ikWAM"), QStringLiteral("Rachel — warm female")},
        {QStringLiteral("pNInz6obpgDQGcFmaJgB"), QStringLiteral("Adam — warm male")},
        {QStringLiteral("EXAVITQu4vr4xnSDxMaL"), QStringLiteral("Sarah — friendly female")},
        {QStringLiteral("onwK4e9ZLuTAKqWW03F9"), QStringLiteral("Daniel — narrator male")},
    };
    return voices;
}
