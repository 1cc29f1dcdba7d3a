#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// One message to the hosted language model, as a client words it: its own caps and prompts, the
// images to look at and, for a client that wants a JSON answer, the schema of that answer.
struct ClaudeRequest {
    int maxTokens = 1024;
    std::chrono::milliseconds timeout{120'000};
    QString system;
    QList<QByteArray> images;  // JPEG bytes, sent in this order before the text
    QString text;
    std::optional<QJsonObject> schema;  // structured output; none for plain text
};
