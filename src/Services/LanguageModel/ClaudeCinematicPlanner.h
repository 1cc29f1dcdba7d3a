#pragma once

#include "Models/Listing/BRollMove.h"
#include "Models/Listing/Project.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <chrono>
#include <expected>
#include <stop_token>

// Plans a listing's AI b-roll still by still with the hosted language model: whether a still's
// clip travels into the next still, its camera move and its length on screen. Changes nothing;
// the caller applies and books. Blocking: call it on a worker.
namespace ClaudeCinematicPlanner {

inline constexpr int maxTokens = 4096;
inline constexpr std::chrono::milliseconds timeout{180'000};
inline constexpr int imagePixels = 768;
inline constexpr double standardSeconds = 5;
inline constexpr double shortestSeconds = 3;
inline constexpr double longestSeconds = 10;

struct ClipChoice {
    QUuid photoID;
    bool pairWithNext = false;  // the clip travels into the next still of the plan
    BRollMove move = BRollMove::pushIn;
    double seconds = standardSeconds;  // 3 to 10

    bool operator==(const ClipChoice&) const = default;
};

// One choice for every still of the listing that could be read, in stored order; empty, with
// nothing sent, when there is none. Stills go out in runs of at most as many as one request
// may carry; a still pairs only with the next still of its own run, since the model saw no
// further, and never with a still that is already the second half of a pair.
std::expected<QList<ClipChoice>, ClaudeError> plan(const Project& project, const ClaudeConnection& connection,
                                                   std::stop_token stop = {});

QString systemPrompt();
QString userText(qsizetype count);
QJsonObject schema();

}  // namespace ClaudeCinematicPlanner
