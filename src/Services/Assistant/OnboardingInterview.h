#pragma once

#include "Models/Branding/UserProfile.h"
#include "Services/Assistant/AgentVeylaChat.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <optional>
#include <stop_token>

// The assistant's five-question interview and the turning of its answers into a proposed
// producer profile. No state; the proposal only fills a form the user confirms. `extract`
// blocks on one request: run it on a worker.
namespace OnboardingInterview {

inline constexpr int extractionTokens = 500;

// In asking order; the first doubles as the greeting.
const QStringList& questions();
// The pairs of questions and answers, "Q1: …\nA1: …", separated by blank lines; at most five.
QString transcript(const QStringList& answers);
QString systemPrompt();

// The existing profile with what the reply's JSON object provides put in; none when the reply
// holds no JSON object. Values of the wrong type or empty never clear what is there.
std::optional<UserProfile> parse(const QString& reply, const UserProfile& existing);

// Asks the model for the profile; a reply without a usable object is an empty reply.
std::expected<UserProfile, AgentVeylaChatError> extract(const QStringList& answers, const UserProfile& existing,
                                                        const QString& apiKey, const ClaudeConnection& connection,
                                                        std::stop_token stop = {});

}  // namespace OnboardingInterview
