#pragma once

#include "Models/Listing/PreflightFinding.h"
#include "Models/Listing/Project.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <expected>
#include <stop_token>

class ProjectStore;

// Asks the hosted language model to read a listing's marketing texts for fair-housing, factual,
// spelling and advertising problems, and answers pre-flight findings. Sends no pictures; stores
// and books nothing.
namespace ClaudeReviewer {

inline constexpr int maxTokens = 2048;
inline constexpr std::chrono::milliseconds timeout{120'000};

// The texts the model reads, one labelled line each. Reads the store's profiles, so it belongs
// on the main thread; hand the result to review on a worker.
QString textBundle(const Project& project, const ProjectStore& store);

// Whether any film of the listing will show AI media: a still that becomes an AI clip in the
// 16:9 or 9:16 film, or an AI-made item in any lane's film (Ririv and Ping included).
bool showsAIMedia(const Project& project);

// Blocking: call it on a worker. Custom rules are the user's own, added to the instructions when
// they hold more than blanks.
std::expected<QList<PreflightFinding>, ClaudeError> review(const QString& bundle, const QString& customRules,
                                                           const ClaudeConnection& connection,
                                                           std::stop_token stop = {});

QString systemPrompt(const QString& customRules);
QJsonObject schema();
std::expected<QList<PreflightFinding>, ClaudeError> readFindings(const QJsonObject& answer);

}  // namespace ClaudeReviewer
