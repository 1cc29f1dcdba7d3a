#pragma once

#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "Services/LanguageModel/ClaudeImages.h"
#include "Services/LanguageModel/ClaudeRequest.h"
#include "Services/LanguageModel/ImageBatches.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

// What the clients share on top of the frame: the key from the connection, one exchange whose
// answer is a JSON object, the schemas of those answers, and the tolerant reading of the
// answer's lists, indices and numbers.
namespace ClaudeAnswer {

// The connection's saved key, ready for the header; missingKey when none is saved or it is
// blank, invalidKey when it holds a character no header may carry.
std::expected<QByteArray, ClaudeError> key(const ClaudeConnection& connection);

// Sends one structured request and answers the JSON object in the reply's first text block;
// emptyResponse when there is no text block or its text is not a JSON object. A stop asked for
// before sending ends the call as cancelled with nothing sent.
std::expected<QJsonObject, ClaudeError> ask(const ClaudeRequest& request, const QByteArray& key,
                                            const ClaudeConnection& connection, std::stop_token stop = {});

// How a client reads the answer to one run of pictures: an index the model gives is a position
// in `run`, whatever came before it.
template <typename T>
using RunReader = std::function<std::expected<QList<T>, ClaudeError>(const QJsonObject& answer,
                                                                     const QList<ImageEntry>& run)>;

// Asks about more pictures than one request may carry: `request` goes out once per consecutive
// run of at most the connection's cap, with that run's pictures and `userText` of their count,
// and the runs' findings are joined in order. Any failed or unreadable run fails the whole call,
// and a stop between runs sends nothing more. No entries: nothing is sent and nothing found.
template <typename T>
std::expected<QList<T>, ClaudeError> askInRuns(ClaudeRequest request, const std::function<QString(qsizetype)>& userText,
                                               const QList<ImageEntry>& entries, const QByteArray& key,
                                               const ClaudeConnection& connection, std::stop_token stop,
                                               const RunReader<T>& readRun)
{
    QList<T> found;
    for (const QList<ImageEntry>& run : imageBatches(entries, connection.maxImagesPerRequest)) {
        request.images.clear();
        for (const ImageEntry& entry : run)
            request.images.append(entry.jpeg);
        request.text = userText(run.size());
        const auto answer = ask(request, key, connection, stop);
        if (!answer)
            return std::unexpected(answer.error());
        auto ofRun = readRun(*answer, run);
        if (!ofRun)
            return std::unexpected(ofRun.error());
        found += std::move(*ofRun);
    }
    return found;
}

// The answer's list of objects under `name`; emptyResponse when it is missing, not a list or
// holds anything but objects.
std::expected<QList<QJsonObject>, ClaudeError> objects(const QJsonObject& answer, const QString& name);

// A position in a list of `count`: a whole number as it is, any other number cut toward zero
// (2.9 is 2); none for other values and for positions outside the list.
std::optional<qsizetype> index(const QJsonValue& value, qsizetype count);

// A JSON number with any fraction cut off toward zero; none for anything else.
std::optional<double> wholeNumber(const QJsonValue& value);

// The text of a string value; none for anything else.
std::optional<QString> text(const QJsonValue& value);

// A schema object that takes exactly these properties, all of them required, in this order.
QJsonObject closedObject(const QList<std::pair<QString, QJsonObject>>& properties);
// A schema of one JSON type.
QJsonObject typed(const QString& type);

}  // namespace ClaudeAnswer
