#pragma once

#include "Models/Listing/ClaudeTaggerVerdict.h"
#include "Models/Listing/Project.h"
#include "Platform/Clock.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/LanguageModel/ClaudeError.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <stop_token>

class ProjectStore;
class SpendLedger;

// Sorts a listing's media into the shoot's zones with the hosted language model: a zone code,
// an optional sub-code and room label, and whether the shot is one of the listing's strongest.
// From those verdicts it tags the listing (the room analysis) and picks the stills of a
// beat-driven cut (smart pick).
namespace ClaudeTagger {

using Verdicts = QHash<QUuid, Verdict>;

inline constexpr int maxTokens = 4096;
inline constexpr std::chrono::milliseconds timeout{180'000};
// A room label is a caption of a few words; anything longer is cut here.
inline constexpr qsizetype maxRoomLength = 60;

inline constexpr double roomAnalysisUSD = 0.15;
inline const QString roomAnalysisDetail = QStringLiteral("Room analysis");

// The zone codes the model may answer, in the order the request lists them.
const QStringList& zoneCodes();
const QStringList& subCodes();

// One verdict per media item the model answered for, by media id. Every item is looked at as
// one small picture; the pictures go in consecutive runs of at most the connection's cap, one
// request per run, and each run's indices are read against that run alone. An empty key is
// refused before anything is read; a listing with nothing readable answers no verdicts and
// sends nothing. Blocking: call it on a worker.
std::expected<Verdicts, ClaudeError> classify(const Project& project, const ClaudeConnection& connection,
                                              std::stop_token stop = {});

QString systemPrompt();
// The text that follows the pictures of one request.
QString userText(qsizetype count);
QJsonObject schema();
// The verdicts of one request's answer, by index within that request's `count` pictures. Items
// with an unusable index or zone are left out; an answer without a usable list is emptyResponse.
std::expected<QMap<qsizetype, Verdict>, ClaudeError> readShots(const QJsonObject& answer, qsizetype count);
// The model's room label as plain text for captions, tags and file metadata: line breaks and
// tabs become spaces, other control and format characters go, blanks are collapsed, at most maxRoomLength
// characters; none when nothing is left or the value is not text.
std::optional<QString> roomLabel(const QJsonValue& value);

// The room analysis comes in two halves because the keyring and the network block while the
// store and the ledger belong to the main thread: analyseRooms runs on a worker and touches
// neither; bookAndApply runs on the main thread with its result.
struct RoomAnalysis {
    QUuid projectID;
    QString listingName;
    Verdicts verdicts;
    bool answered = false;  // at least one request was sent and answered, so it was paid for

    bool operator==(const RoomAnalysis&) const = default;
};

using SwitchCheck = std::function<bool()>;
// Whether the user has the Anthropic provider switched on in the settings.
bool anthropicSwitchedOn();

// Worker half: with the provider switched off, or no key from the connection, missingKey before
// anything is read or sent; otherwise the listing's classification.
std::expected<RoomAnalysis, ClaudeError> analyseRooms(const Project& project, const ClaudeConnection& connection,
                                                      const SwitchCheck& providerEnabled = anthropicSwitchedOn,
                                                      std::stop_token stop = {});
// Main-thread half: books one estimated "Room analysis" entry when a request was answered, then
// tags the stored listing's untagged and suggested items from the verdicts.
void bookAndApply(const RoomAnalysis& analysis, ProjectStore& store, SpendLedger& ledger);
// The booking alone, for runs that must leave the listing's tags as they are.
void book(const RoomAnalysis& analysis, SpendLedger& ledger, const Clock& clock);
// Both halves on the calling thread, which must be the store's and the ledger's (the main
// thread) and may wait for the keyring and the provider: for command-line runs. A failed or
// stopped analysis books and changes nothing. Answers the verdicts it applied.
std::expected<Verdicts, ClaudeError> runRoomAnalysis(const Project& project, ProjectStore& store, SpendLedger& ledger,
                                                     const ClaudeConnection& connection,
                                                     const SwitchCheck& providerEnabled = anthropicSwitchedOn,
                                                     std::stop_token stop = {});

// The stills of a cut, chosen and ordered from the verdicts: the heroes when there are at least
// `minimum` of them, else every classified still; in master zone order, ties in listing order.
// Videos and stills without a verdict are never picked.
QList<QUuid> smartPickOrder(const QList<ProjectPhoto>& photos, const Verdicts& verdicts, qsizetype minimum);

}  // namespace ClaudeTagger
