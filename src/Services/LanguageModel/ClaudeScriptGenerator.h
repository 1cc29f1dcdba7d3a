#pragma once

#include "Models/Listing/ScriptVocabulary.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "Services/LanguageModel/ScriptInputs.h"
#include "Services/LanguageModel/ScriptPrompts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <expected>
#include <stop_token>

// Writes a listing video's voice-over with the hosted language model, looking at the listing's
// photos and video stills and at its facts: one short script, or a narration in parts separated
// by lines of "===" that the caller splits. Blocking: call it on a worker.
namespace ClaudeScriptGenerator {

inline constexpr int maxTokens = 1024;
inline constexpr std::chrono::milliseconds timeout{120'000};

struct Request {
    ScriptInputs inputs;
    ScriptTone tone = ScriptTone::warm;
    QList<QByteArray> images;  // JPEG bytes
    QString styleGuidance;     // the creator's own words about voice and style
    QString listingVibe;       // the listing's story and mood
    ScriptLanguage language = ScriptLanguage::english;
    QString writerNotes;       // the author's notes for this script
    QList<ScriptPart> parts;   // empty: one script
};

// The key is checked, then the photos, before anything is sent.
std::expected<QString, ClaudeError> generate(const Request& request, const ClaudeConnection& connection,
                                             std::stop_token stop = {});

QString systemPrompt(const Request& request);
QString userText(const ScriptInputs& inputs);

}  // namespace ClaudeScriptGenerator
