#pragma once

#include "Models/Listing/CameraMovePreset.h"
#include "Models/Listing/Project.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "Services/LanguageModel/ClaudeImages.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <chrono>
#include <expected>
#include <stop_token>

// Asks the hosted language model for a camera move per shot of a listing, where the move should
// aim, and which few shots deserve paid AI motion. Changes nothing; the caller applies the moves.
// Blocking: call it on a worker.
namespace ClaudeReframer {

inline constexpr int maxTokens = 2048;
inline constexpr std::chrono::milliseconds timeout{180'000};

struct MoveSuggestion {
    QUuid photoID;
    CameraMovePreset preset = CameraMovePreset::staticHold;
    double subjectX = 0.5;  // 0 left edge … 1 right edge
    bool hero = false;

    bool operator==(const MoveSuggestion&) const = default;
};

// One suggestion per usable answer, in the order of the answers. The pictures go in runs of at
// most the connection's cap, one request each; a failed run fails the whole call, so nothing is
// half answered. noPhotos when no item gives a picture.
std::expected<QList<MoveSuggestion>, ClaudeError> suggestMoves(const Project& project,
                                                               const ClaudeConnection& connection,
                                                               std::stop_token stop = {});

QString systemPrompt();
QString userText(qsizetype count);
QJsonObject schema();

// The suggestions of one run's answer for the pictures of that run; answers naming no picture of
// the run or no known move are dropped.
std::expected<QList<MoveSuggestion>, ClaudeError> readMoves(const QJsonObject& answer, const QList<ImageEntry>& run);

}  // namespace ClaudeReframer
