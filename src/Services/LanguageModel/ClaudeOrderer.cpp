/*
 * Asks for a tour order and turns the answer, however incomplete, into a full list of the
 * listing's ids. suggestOrder runs straight through: key, pictures, size checks, one request, then
 * answeredOrder filters the reply and completedOrder fills in what is missing. The model knows the
 * pictures only as positions from 0 to count - 1. These index the prepared entries, not
 * project.photos, so the entries must stay unchanged between building the request and reading the
 * answer.
 */
#include "Services/LanguageModel/ClaudeOrderer.h"

#include "Services/LanguageModel/ClaudeAnswer.h"

#include <QSet>
#include <QStringList>

#include <limits>

namespace {

// The listing's ids: the pictures the model placed, in its order, then every other item (left out
// by the model or never sent) in the listing's own order.
QList<QUuid> completedOrder(const Project& project, const QList<ImageEntry>& entries, const QList<qsizetype>& order)
{
    // Positions must be valid for entries and free of repeats, as answeredOrder leaves them. With
    // photos A B C D and B unreadable, the entries are A C D; an answer of [2, 0] gives D A, then
    // B C.
    QList<QUuid> ids;
    QSet<QUuid> placed;
    for (qsizetype position : order) {
        ids.append(entries[position].photo.id);
        placed.insert(entries[position].photo.id);
    }
    for (const ProjectPhoto& item : project.photos) {
        if (!placed.contains(item.id)) {
            ids.append(item.id);
            // Recorded here as well, so an id that occurs twice in the listing is still returned
            // once.
            placed.insert(item.id);
        }
    }
    return ids;
}

}  // namespace

namespace ClaudeOrderer {

QList<ImageEntry> candidates(const Project& project, std::stop_token stop)
{
    // Unlimited on purpose: ClaudeReframer shares these pictures and splits them into runs, so the
    // per-request limit is checked in suggestOrder instead.
    return ClaudeImages::prepare(project.photos, project.folderRef, std::numeric_limits<int>::max(), candidatePixels,
                                 candidateTolerance, stop);
}

std::expected<QList<QUuid>, ClaudeError> suggestOrder(const Project& project, const ClaudeConnection& connection,
                                                      std::stop_token stop)
{
    // Comes first so that a key failure ends the call before any picture is decoded.
    const auto key = ClaudeAnswer::key(connection);
    if (!key)
        return std::unexpected(key.error());
    const QList<ImageEntry> entries = candidates(project, stop);
    // A stopped preparation holds only part of the listing: no order may come of it.
    if (stop.stop_requested())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::cancelled));
    const qsizetype count = entries.size();
    // Counts prepared pictures, not listing items: with a limit of 100, 101 items of which two are
    // unreadable still pass as 99.
    if (count > connection.maxImagesPerRequest)
        return std::unexpected(ClaudeError::tooManyImages(count, connection.maxImagesPerRequest));
    // A lone picture needs no asking: it leads, as the model would have put it.
    if (count < 2)
        return completedOrder(project, entries, count == 1 ? QList<qsizetype>{0} : QList<qsizetype>());

    ClaudeRequest request;
    request.maxTokens = maxTokens;
    request.timeout = timeout;
    request.system = systemPrompt();
    for (const ImageEntry& entry : entries)
        request.images.append(entry.jpeg);
    request.text = userText(count);
    request.schema = schema();
    const auto answer = ClaudeAnswer::ask(request, *key, connection, stop);
    if (!answer)
        return std::unexpected(answer.error());
    const QJsonValue order = answer->value("order");
    // A missing "order" reads as undefined and fails here too. An empty array passes and leaves
    // the listing in its current order.
    if (!order.isArray())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::emptyResponse));
    return completedOrder(project, entries, answeredOrder(order.toArray(), count));
}

QString systemPrompt()
{
    return QStringList{
        QStringLiteral("You are sequencing real estate photos into a natural walkthrough video order."),
        QStringLiteral(
            "Order them the way a viewer would tour the home: open with the strongest exterior / curb-appeal "
            "establishing shot, move to the entry, then the main living spaces (living room, kitchen, dining), then "
            "bedrooms and bathrooms, then secondary/utility spaces, and finish outside with the yard/pool and a "
            "closing exterior or aerial. Keep photos of the same room together. Put your single best hero shot "
            "first."),
        QStringLiteral("\"order\" must list ALL of the 0-based photo indices, each exactly once, in the new order."),
    }
        .join(QLatin1Char('\n'));
}

QString userText(qsizetype count)
{
    return QStringLiteral("There are %1 photos, indexed 0 to %2 in their current order. Return the full walkthrough "
                          "order.")
        .arg(count)
        .arg(count - 1);
}

QJsonObject schema()
{
    // Fixes only the shape and element type; range, repeats and gaps are handled after the reply
    // by answeredOrder and completedOrder.
    return {
        {"type", "object"},
        {"additionalProperties", false},
        {"properties", QJsonObject{{"order", QJsonObject{{"type", "array"},
                                                         {"items", QJsonObject{{"type", "integer"}}}}}}},
        {"required", QJsonArray{"order"}},
    };
}

QList<qsizetype> answeredOrder(const QJsonArray& order, qsizetype count)
{
    QList<qsizetype> kept;
    // One flag per position. With count 4, an answer of [3, 1, 3, 9] keeps [3, 1], and
    // completedOrder later adds the items at 0 and 2.
    QList<bool> seen(count, false);
    for (const QJsonValue& element : order) {
        const auto position = ClaudeAnswer::index(element, count);
        if (!position || seen[*position])
            continue;
        seen[*position] = true;
        kept.append(*position);
    }
    return kept;
}

}  // namespace ClaudeOrderer
