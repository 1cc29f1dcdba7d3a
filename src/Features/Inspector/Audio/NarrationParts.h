#pragma once

#include "Models/Listing/ScriptVocabulary.h"
#include "Models/Listing/VoiceoverConfig.h"

#include <QList>
#include <QString>

#include <optional>

// A lane's narration seen as one to three parts: the opening is the voice-over's own script,
// track and start; the tour and the close are its sections. Stored texts are read leniently (an
// unknown role is a tour, an unknown tone warm, any language but "spanish" English) and never
// rewritten by reading. Pure rules of the voice-over panel; any thread.
namespace NarrationParts {

struct Part {
    VORole role = VORole::opening;
    std::optional<QString> path;
    QString script;

    bool operator==(const Part&) const = default;
};

// How the writers are chosen in the panel; not stored, every panel starts on the free one.
enum class ScriptEngine { onDevice, claude };

VORole roleOf(const QString& stored);
QString roleTitle(VORole role);
ScriptTone toneOf(const QString& stored);
QString toneLabel(ScriptTone tone);
ScriptLanguage languageOf(const QString& stored);

QList<Part> allParts(const VoiceoverConfig& config);
int partCount(const VoiceoverConfig& config);

// What choosing a number of parts does: nothing, reshape at once, or ask first because a part
// that would go has audio.
struct CountChoice {
    enum class Kind { nothing, apply, confirm } kind = Kind::nothing;
    int target = 1;

    bool operator==(const CountChoice&) const = default;
};
CountChoice requestCount(const VoiceoverConfig& config, int wanted);
// The sections a reshape to target parts drops.
QList<VOSection> removedSections(const VoiceoverConfig& config, int target);
// The sections after a reshape to target parts over a lane of mediaCount shots; unchanged for a
// lane without shots. The shape is always [], [close] or [tour, close] plus what was kept.
QList<VOSection> reshaped(const QList<VOSection>& sections, int target, int mediaCount);
VOSection makeSection(VORole role, int mediaCount);

// "starts after the intro", "starts with shot 5", or empty past the sections.
QString startText(const VoiceoverConfig& config, int index);

// Blank: nothing left once spaces and tabs are taken off both ends (a line break is not blank).
bool isBlank(const QString& script);
bool anyScript(const VoiceoverConfig& config);

QString narrationSummary(const VoiceoverConfig& config);
QString voiceSummary(const VoiceoverConfig& config);
QString mixSummary(double voiceoverVolume, double musicVolume);
// A volume as the mix shows it: its percentage cut toward zero.
QString percent(double volume);

QString writeButtonLabel(const VoiceoverConfig& config, ScriptEngine engine, bool busy);

}  // namespace NarrationParts
