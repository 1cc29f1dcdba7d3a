#pragma once

#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <expected>
#include <stop_token>

// Chooses where a window of a given length should start in a video clip: the hosted language
// model looks at frames sampled across the whole clip and picks the start of one smooth,
// continuous camera move. Changes nothing; the caller writes the trim. Blocking: call it on a
// worker.
namespace ClaudeClipTrimmer {

inline constexpr int maxTokens = 256;
inline constexpr std::chrono::milliseconds timeout{90'000};
inline constexpr int fewestSamples = 2;
// The clip must be longer than the window by more than this to leave a choice.
inline constexpr double margin = 0.05;
inline constexpr int framePixels = 512;
inline constexpr double frameTolerance = 0.3;

// The window's start in seconds, from 0 to the clip's duration less the length. 0, with nothing
// sent, when the clip is no longer than the window (an unreadable file counts as empty), the
// length is not a usable number, or fewer than two frames could be read. At least two and at
// most as many frames as one request may carry are sampled.
std::expected<double, ClaudeError> bestInPoint(const QString& path, double length, int sampleCount,
                                               const ClaudeConnection& connection, std::stop_token stop = {});

QString systemPrompt(double length, qsizetype frames, double duration);
QString userText(const QList<double>& timestamps);
QJsonObject schema();

}  // namespace ClaudeClipTrimmer
