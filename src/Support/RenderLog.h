#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Platform/Clock.h"
#include "Support/GenerationTime.h"
#include "Support/RenderFailure.h"
#include "Support/RenderFailureEntry.h"

#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// The application's small memory of what went wrong in renders and how long AI clips took,
// for the problem report. Each event is one log line and one record in a capped history kept
// in the settings ("renderFailureLog", "generationTimeLog": the UTF-8 bytes of a JSON array,
// oldest first), so it outlives a restart. Nothing here reports a failure to its caller, and
// every operation may be called from any thread.
namespace RenderLog {

inline constexpr qsizetype failureCap = 20;
inline constexpr qsizetype generationCap = 40;

QString failureKey();
QString generationKey();

// The formats of a render request for the failure's log line: "16x9", "4x5" or "9x16" each,
// joined with "+" in the request's order.
QString formatsLabel(const QList<RenderFormat>& formats);

// format names what was being rendered (formatsLabel, or "cover") and goes into the log line
// only, never into the stored record.
void recordFailure(const RenderFailure& failure, const QString& format, const Clock& clock = *Clock::system());
void recordGeneration(double wallSeconds, qint64 clipSeconds, const Clock& clock = *Clock::system());

// Oldest first; empty when nothing is stored or the stored value does not read as a whole.
QList<RenderFailureEntry> recentEntries();
QList<GenerationTime> recentGenerationTimes();

// One line per failure, newest first, for the newest limit failures:
// "2025-03-01T17:05:09 — category: reason". None without failures.
std::optional<QString> recentSummary(qsizetype limit);

// "Kling today: 3 clips, median 2m 5s (min 98s, max 190s)", then the same for "Kling earlier";
// "today" is the calendar day of now in the zone. None without generation times.
std::optional<QString> generationSummary(const Clock& clock = *Clock::system(),
                                         const QTimeZone& zone = QTimeZone::systemTimeZone());

}  // namespace RenderLog
