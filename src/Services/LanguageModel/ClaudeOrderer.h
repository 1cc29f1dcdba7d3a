#pragma once

#include "Models/Listing/Project.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "Services/LanguageModel/ClaudeImages.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <chrono>
#include <expected>
#include <stop_token>

// Puts a listing's media in the order a viewer would tour the home, asking the hosted language
// model with one small picture of every item. Blocking: call it on a worker.
namespace ClaudeOrderer {

inline constexpr int candidatePixels = 768;
// A clip's still may be this many seconds either side of the time asked for.
inline constexpr double candidateTolerance = 0.5;
inline constexpr int maxTokens = 2048;
inline constexpr std::chrono::milliseconds timeout{180'000};

// One upright JPEG of every media item of the listing, in stored order, at most 768 pixels on the
// long side (a clip by one still); items that cannot be read are left out. Blocking.
QList<ImageEntry> candidates(const Project& project, std::stop_token stop = {});

// Every media id of the listing exactly once, in walkthrough order: the pictures the model placed
// in its order, then every other item, left out or never sent, in its current order. The model
// must see the whole listing in one request, so a listing with more pictures than the connection
// allows is refused before anything is sent; with fewer than two pictures nothing is asked.
std::expected<QList<QUuid>, ClaudeError> suggestOrder(const Project& project, const ClaudeConnection& connection,
                                                      std::stop_token stop = {});

QString systemPrompt();
QString userText(qsizetype count);
QJsonObject schema();

// The positions below `count` the model placed, each once, its first occurrence deciding the
// place; strays, repeats and non-numbers are skipped.
QList<qsizetype> answeredOrder(const QJsonArray& order, qsizetype count);

}  // namespace ClaudeOrderer
