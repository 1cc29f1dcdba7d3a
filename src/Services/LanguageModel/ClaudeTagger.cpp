/*
 * Sends a listing's pictures to the model and turns the answers into zone verdicts keyed by media
 * id. Both classify and analyseRooms rest on classified, which gets the key, gathers the
 * candidates, has them sent in runs and maps each run's indices back to ids. One zone table feeds
 * the prompt, the schema and the check of the answers, so these three agree. The analysis only
 * returns data; booking its cost and tagging the listing come afterwards, from that result. Smart
 * pick needs just the finished verdicts and sends nothing.
 */
#include "Services/LanguageModel/ClaudeTagger.h"

#include "Models/Listing/ReferenceCard.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/LanguageModel/ClaudeAnswer.h"
#include "Services/LanguageModel/ClaudeOrderer.h"
#include "Services/Library/TagDetector.h"
#include "Store/ProjectStore.h"
#include "Support/SpendLedger.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// One row of the table below. A new row reaches the prompt, the schema and the verdict check
// together, but smartPickOrder takes its order from ReferenceCard::zoneRank instead of the row
// order.
struct Zone {
    const char* code;
    const char* wording;
};

// In the order the request lists them.
constexpr Zone zones[] = {
    {"E", "exterior/curb appeal"},
    {"D", "drone/aerial"},
    {"A", "approach & entry"},
    {"L", "living & dining"},
    {"K", "kitchen"},
    {"P", "primary suite"},
    {"S", "secondary spaces (bedrooms, baths, office, laundry, garage)"},
    {"F", "features (fireplace, built-ins)"},
    {"O", "outdoor living (patio, pool, yard)"},
    {"N", "neighborhood/amenities"},
    {"X", "exit/closing shot"},
    {"T", "twilight"},
    {"V", "views"},
    {"W", "water & land"},
    {"G", "gate/entrance"},
    {"B", "barns & improvements"},
};

ClaudeError cancelled()
{
    return ClaudeError::of(ClaudeError::Kind::cancelled);
}

// Accepts the given type or null. The sub and room fields use it and are also left out of the
// required list, so the model may send null or omit them; verdictOf reads both as no value.
QJsonObject nullable(const QJsonObject& type)
{
    return {{"anyOf", QJsonArray{type, QJsonObject{{"type", "null"}}}}};
}

// An unknown zone discards the whole shot, while any other unusable field is lost alone. Zone "K"
// with sub "ZZ" and hero "yes" still gives a verdict: zone K, no sub, not a hero.
std::optional<ClaudeTagger::Verdict> verdictOf(const QJsonObject& shot)
{
    const QJsonValue zone = shot.value("zone");
    if (!zone.isString() || !ClaudeTagger::zoneCodes().contains(zone.toString()))
        return std::nullopt;
    ClaudeTagger::Verdict verdict;
    verdict.zone = zone.toString();
    const QJsonValue sub = shot.value("sub");
    if (sub.isString() && ClaudeTagger::subCodes().contains(sub.toString()))
        verdict.sub = sub.toString();
    verdict.room = ClaudeTagger::roomLabel(shot.value("room"));
    verdict.hero = shot.value("hero").isBool() && shot.value("hero").toBool();
    return verdict;
}

// A line break or tab inside a label separates words; any other control or format character
// (a bidirectional override among them) is noise that could disguise the text.
QString withoutControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        // Tabs, line feeds and the two separator categories also count as spaces, so they become a
        // blank below; a zero-width or bidirectional mark does not and vanishes. "Primary\nBath"
        // thus becomes "Primary Bath" instead of "PrimaryBath".
        const bool control = category == QChar::Other_Control || category == QChar::Other_Format
            || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        if (!control)
            out += c;
        else if (c.isSpace())
            out += QLatin1Char(' ');
    }
    return out;
}

// Keeps the cost question apart from the verdicts: an answered request may yield no usable
// verdict, so an empty map does not show that nothing was spent.
struct Classification {
    ClaudeTagger::Verdicts verdicts;
    bool answered = false;
};

// Any error returns without a Classification, so callers never get the verdicts of only some runs.
std::expected<Classification, ClaudeError> classified(const Project& project, const ClaudeConnection& connection,
                                                      std::stop_token stop)
{
    const auto key = ClaudeAnswer::key(connection);
    if (!key)
        return std::unexpected(key.error());
    const QList<ImageEntry> candidates = ClaudeOrderer::candidates(project, stop);
    // A stop while gathering has to end as cancelled. Taken further, an empty list would look like
    // a listing with nothing to send and count as a success.
    if (stop.stop_requested())
        return std::unexpected(cancelled());

    using Found = std::pair<QUuid, ClaudeTagger::Verdict>;
    // Indices start at 0 in each request, so they must be resolved against the run and not against
    // all candidates. If a run starts at candidate 20, its index 2 means candidate 22. Passing
    // run.size() to readShots ties the accepted indices to this run before run.at uses them.
    const ClaudeAnswer::RunReader<Found> readRun = [](const QJsonObject& answer, const QList<ImageEntry>& run)
        -> std::expected<QList<Found>, ClaudeError> {
        const auto shots = ClaudeTagger::readShots(answer, run.size());
        if (!shots)
            return std::unexpected(shots.error());
        QList<Found> found;
        for (auto shot = shots->cbegin(); shot != shots->cend(); ++shot)
            found.append({run.at(shot.key()).photo.id, shot.value()});
        return found;
    };
    ClaudeRequest message;
    message.maxTokens = ClaudeTagger::maxTokens;
    message.timeout = ClaudeTagger::timeout;
    message.system = ClaudeTagger::systemPrompt();
    message.schema = ClaudeTagger::schema();
    const auto found =
        ClaudeAnswer::askInRuns<Found>(message, ClaudeTagger::userText, candidates, *key, connection, stop, readRun);
    if (!found)
        return std::unexpected(found.error());
    // Every run was sent and answered, so something was paid for unless there was nothing to send.
    Classification result;
    result.answered = !candidates.isEmpty();
    for (const auto& [id, verdict] : *found)
        result.verdicts.insert(id, verdict);
    return result;
}

}  // namespace

namespace ClaudeTagger {

const QStringList& zoneCodes()
{
    // Built on the first call and then shared. C++ guards the initialisation of a local static, so
    // workers may call this at the same time, and the returned reference stays valid while the
    // program runs.
    static const QStringList codes = [] {
        QStringList out;
        for (const Zone& zone : zones)
            out.append(QString::fromLatin1(zone.code));
        return out;
    }();
    return codes;
}

const QStringList& subCodes()
{
    static const QStringList codes = {QStringLiteral("PB"), QStringLiteral("PC"), QStringLiteral("LD")};
    return codes;
}

// Drops the answered flag, so a caller that has to book the cost goes through analyseRooms
// instead.
std::expected<Verdicts, ClaudeError> classify(const Project& project, const ClaudeConnection& connection,
                                              std::stop_token stop)
{
    auto result = classified(project, connection, stop);
    if (!result)
        return std::unexpected(result.error());
    return std::move(result->verdicts);
}

QString systemPrompt()
{
    QStringList wordings;
    // Each entry reads like "K kitchen", putting the code the model must answer next to its
    // meaning.
    for (const Zone& zone : zones)
        wordings.append(QString::fromLatin1(zone.code) + QLatin1Char(' ') + QString::fromUtf8(zone.wording));
    return QStringList{
        QStringLiteral("You are classifying real estate listing media into the shoot's SOP zones."),
        QStringLiteral("Zones: ") + wordings.join(QStringLiteral(" · ")) + QLatin1Char('.'),
        QStringLiteral("Subs (only when they apply): PB primary bath · PC primary closet · LD dining."),
        QStringLiteral("For each image return its zone, an optional short caption-ready room label of one to three "
                       "words (\"Chef's Kitchen\", \"Primary Bath\" — omit for generic or unclear shots), and hero: "
                       "true for roughly the 10–14 strongest, most montage-worthy shots across the whole set (best "
                       "exterior, signature rooms, the money shots)."),
        QStringLiteral("\"shots\" must cover ALL indices, each exactly once."),
    }.join(QLatin1Char('\n'));
}

// The announced range is zero-based, matching what readShots expects: 20 pictures are indexed 0 to
// 19.
QString userText(qsizetype count)
{
    return QStringLiteral("There are %1 images, indexed 0 to %2 in order. Classify every one.")
        .arg(count)
        .arg(count - 1);
}

// The enums come from the same lists that verdictOf checks against. Nothing here ties index to the
// number of pictures or forbids repeats, so readShots has to deal with both.
QJsonObject schema()
{
    const QJsonObject shot{
        {"type", "object"},
        {"additionalProperties", false},
        {"properties",
         QJsonObject{
             {"index", QJsonObject{{"type", "integer"}}},
             {"zone", QJsonObject{{"type", "string"}, {"enum", QJsonArray::fromStringList(zoneCodes())}}},
             {"sub", nullable({{"type", "string"}, {"enum", QJsonArray::fromStringList(subCodes())}})},
             {"room", nullable({{"type", "string"}})},
             {"hero", QJsonObject{{"type", "boolean"}}},
         }},
        {"required", QJsonArray{"index", "zone", "hero"}},
    };
    return {
        {"type", "object"},
        {"additionalProperties", false},
        {"properties", QJsonObject{{"shots", QJsonObject{{"type", "array"}, {"items", shot}}}}},
        {"required", QJsonArray{"shots"}},
    };
}

std::expected<QMap<qsizetype, Verdict>, ClaudeError> readShots(const QJsonObject& answer, qsizetype count)
{
    const auto shots = ClaudeAnswer::objects(answer, QStringLiteral("shots"));
    if (!shots)
        return std::unexpected(shots.error());
    QMap<qsizetype, Verdict> verdicts;
    for (const QJsonObject& shot : *shots) {
        const auto index = ClaudeAnswer::index(shot.value("index"), count);
        const auto verdict = verdictOf(shot);
        // An index answered twice keeps its later usable verdict, because insert replaces the
        // earlier one. An index that was never answered is simply absent, so the map may be
        // smaller than count, or empty, without this being an error.
        if (index && verdict)
            verdicts.insert(*index, *verdict);
    }
    return verdicts;
}

std::optional<QString> roomLabel(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    // Controls go first, so that blanks made from line breaks are collapsed together with the
    // others and a label of nothing but noise ends up empty.
    QString label = withoutControls(value.toString()).simplified();
    if (label.size() > maxRoomLength) {
        // The length counts UTF-16 units, so the cut can fall inside a surrogate pair. If unit 60
        // is a high half, it is dropped too and 59 units remain. The cut can also leave a blank at
        // the end, hence the trim afterwards.
        label.truncate(maxRoomLength);
        if (label.back().isHighSurrogate())
            label.chop(1);
        label = label.trimmed();
    }
    if (label.isEmpty())
        return std::nullopt;
    return label;
}

bool anthropicSwitchedOn()
{
    return KeychainStore::isEnabled(KeychainStore::Provider::anthropic);
}

std::expected<RoomAnalysis, ClaudeError> analyseRooms(const Project& project, const ClaudeConnection& connection,
                                                      const SwitchCheck& providerEnabled, std::stop_token stop)
{
    // An empty check counts as switched on; testing it first matters because calling an empty
    // std::function throws. A provider that is switched off reports the same error as a missing
    // key.
    if (providerEnabled && !providerEnabled())
        return std::unexpected(ClaudeError::of(ClaudeError::Kind::missingKey));
    auto result = classified(project, connection, stop);
    if (!result)
        return std::unexpected(result.error());
    // The id and name travel with the verdicts, so the booking can be written later without the
    // project at hand.
    return RoomAnalysis{project.id, project.name, std::move(result->verdicts), result->answered};
}

void book(const RoomAnalysis& analysis, SpendLedger& ledger, const Clock& clock)
{
    // A listing with nothing readable sent nothing, so it cost nothing.
    if (!analysis.answered)
        return;
    SpendEntry entry;
    entry.id = QUuid::createUuid();
    entry.projectID = analysis.projectID;
    entry.provider = SpendProvider::anthropic;
    entry.detail = roomAnalysisDetail;
    // A fixed amount, whatever the number of requests the listing took, which is why the entry is
    // marked as an estimate below.
    entry.amountUSD = roomAnalysisUSD;
    entry.date = clock.now();
    entry.isEstimate = true;
    entry.listingName = analysis.listingName;
    ledger.append(std::move(entry));
    ledger.save();
}

// Booking comes before tagging because the requests are already paid for, even if no tag changes.
// The entry's date comes from the store's clock.
void bookAndApply(const RoomAnalysis& analysis, ProjectStore& store, SpendLedger& ledger)
{
    book(analysis, ledger, *store.clock());
    // Applying verdicts uses nothing of a detector but its store, so a short-lived one serves.
    TagDetector(store).applyClaudeTags(analysis.projectID, analysis.verdicts);
}

std::expected<Verdicts, ClaudeError> runRoomAnalysis(const Project& project, ProjectStore& store, SpendLedger& ledger,
                                                     const ClaudeConnection& connection,
                                                     const SwitchCheck& providerEnabled, std::stop_token stop)
{
    // The blocking half runs to its end first; the store and the ledger are touched only once it
    // has returned a result.
    const auto analysis = analyseRooms(project, connection, providerEnabled, stop);
    if (!analysis)
        return std::unexpected(analysis.error());
    bookAndApply(*analysis, store, ledger);
    return analysis->verdicts;
}

// With a minimum of 3, two heroes among eight classified stills keep all eight, while three heroes
// keep just those three. A minimum of 0 is always met, so without any hero the result is empty.
QList<QUuid> smartPickOrder(const QList<ProjectPhoto>& photos, const Verdicts& verdicts, qsizetype minimum)
{
    struct Pick {
        qint64 rank;
        qsizetype position;
        QUuid id;
        bool hero;
    };
    QList<Pick> stills;
    // The position is the index in the full listing, counted across skipped videos and
    // unclassified items, so ties still follow the listing's order.
    for (qsizetype position = 0; position < photos.size(); ++position) {
        const ProjectPhoto& photo = photos.at(position);
        const auto verdict = verdicts.constFind(photo.id);
        if (photo.kind == MediaKind::video || verdict == verdicts.cend())
            continue;
        stills.append({ReferenceCard::zoneRank(verdict->zone), position, photo.id, verdict->hero});
    }
    const qsizetype heroes = std::ranges::count_if(stills, &Pick::hero);
    if (heroes >= minimum)
        stills.removeIf([](const Pick& pick) { return !pick.hero; });
    // Compares rank first, then position. Stills at positions 0, 1 and 2 with ranks 2, 0 and 2
    // come out as 1, 0, 2.
    std::ranges::stable_sort(stills, [](const Pick& a, const Pick& b) {
        return std::pair(a.rank, a.position) < std::pair(b.rank, b.position);
    });
    QList<QUuid> ids;
    for (const Pick& pick : stills)
        ids.append(pick.id);
    return ids;
}

}  // namespace ClaudeTagger
