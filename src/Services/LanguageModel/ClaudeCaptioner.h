#pragma once

#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/ScriptVocabulary.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <chrono>
#include <expected>
#include <stop_token>

// Suggests lower-third captions for the key shots of one format of a listing: the hosted language
// model looks at an even sample of the format's media and answers a title and an optional
// subtitle for the shots that deserve one. Changes nothing; the caller applies and books.
// Blocking: call it on a worker.
namespace ClaudeCaptioner {

inline constexpr int maxTokens = 1024;
inline constexpr std::chrono::milliseconds timeout{120'000};
inline constexpr int imagePixels = 1024;
// A clip's frame may be this many seconds either side of the time asked for.
inline constexpr double frameTolerance = 0.5;

struct Caption {
    QUuid photoID;
    QString title;     // never empty
    QString subtitle;  // empty when there is none

    bool operator==(const Caption&) const = default;
};

// At most `max` shots are sent, and never more than one request may carry. The key is checked
// before any file is read; noPhotos when no shot could be prepared.
std::expected<QList<Caption>, ClaudeError> suggest(const Project& project, RenderFormat format, int max,
                                                   const QString& styleGuidance, ScriptLanguage language,
                                                   const ClaudeConnection& connection, std::stop_token stop = {});

QString systemPrompt(const QString& styleGuidance, const QString& vibe, ScriptLanguage language);
QString userText(qsizetype count, const QString& facts);
QJsonObject schema();

}  // namespace ClaudeCaptioner
