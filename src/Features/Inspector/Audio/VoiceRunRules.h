#pragma once

#include "Models/Listing/VoiceoverConfig.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of one voice run over a lane's narration: which parts it voices, which are already
// up to date, how takes and charges are named, what a new take costs and what the run reports.
// Pure; any thread.
namespace VoiceRunRules {

inline const QString providerID = QStringLiteral("elevenlabs");
inline const QString modelID = QStringLiteral("eleven_multilingual_v2");
inline const QString extension = QStringLiteral("mp3");
// A Close at most this long (or unreadable) keeps its start.
inline constexpr double shortestAnchoredClose = 0.1;

// One part to voice; section is none for the voice-over's own script.
struct Job {
    std::optional<int> section;
    VORole role = VORole::opening;
    QString script;
    std::optional<QString> existing;

    bool operator==(const Job&) const = default;
};

// The parts with a script (not blank once white space and line breaks go), in playing order of
// the panel: the own script first, then the sections as stored.
QList<Job> jobs(const VoiceoverConfig& config);

// A track is current when its path carries the take's key and, with captions on, its timings load.
bool isUpToDate(const std::optional<QString>& existing, const QString& key, bool captionsOn, bool timingsLoad);

// "Rachel" of "Rachel — warm female"; "Voice" for an id no preset has.
QString voiceName(const QString& voiceID);
// Empty for a narration in one part, else " · The Tour" and the like.
QString partLabel(bool hasSections, VORole role);
QString takeLabel(const QString& voiceName, const QString& toneTitle, const QString& partLabel);
QString chargeDetail(const QString& partLabel);
// 0.30 US dollars per 1,000 user-perceived characters of the script as written.
double chargeUSD(const QString& script);
qsizetype graphemes(const QString& text);

// "Every part is already up to date.", "1 part ready — all from cache, nothing billed.", "3 parts ready."
QString runStatus(int voiced, int billed);

}  // namespace VoiceRunRules
