/*
 * Runs four groups of checks in a fixed order: price rules, stored spend records, billed clip
 * lengths and the app-wide bucket. A group answers 0 when it passes; the first other status ends
 * the run and becomes the answer of runLedger, so the pass line is printed only after all four.
 * Records are built by sampleSpend and compared after a trip through storedAndRead, while billing
 * is asked about units built by ledgerUnit. One random listing id is shared by the record and
 * bucket groups.
 */
#include "SelfTest/LedgerSelfTest.h"

#include "Platform/Clock.h"
#include "Platform/Json.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/ClipPlanning/ClipMetering.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/Composition/ClipPlanning/SceneUnit.h"
#include "Support/SpendEntry.h"
#include "Support/SpendLedger.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUuid>

#include <cmath>

namespace SelfTest {

namespace {

// Prices are floating-point products, so 0.80 may come back a few bits off. A tolerance of a
// millionth of a dollar absorbs that and still catches a wrong rate; a NaN price fails, since the
// comparison is then false.
bool costs(double got, double want)
{
    return std::abs(got - want) < 0.000001;
}

// Takes a new id and the current time on each call, so a check can rely only on the fields passed
// in, not on the id or date.
SpendEntry sampleSpend(const QUuid& projectID, SpendProvider provider, const QString& detail, double amount,
                       bool isEstimate)
{
    SpendEntry entry;
    entry.id = QUuid::createUuid();
    entry.projectID = projectID;
    entry.provider = provider;
    entry.detail = detail;
    entry.amountUSD = amount;
    entry.date = Clock::system()->now();
    entry.isEstimate = isEstimate;
    return entry;
}

// Through the same text the spend file holds.
template <class Value>
std::expected<Value, JsonError> storedAndRead(const Value& value)
{
    // Goes all the way to bytes and back rather than handing over the JSON tree, so the text form
    // of numbers, dates and ids is exercised too. A parse error is returned as it is, which leaves
    // callers one failure path.
    const auto document = Json::parse(Json::serialize(Json::write(value)));
    if (!document)
        return std::unexpected(document.error());
    // A list of entries is stored as an array and a single entry as an object. The root must be
    // unwrapped as the kind it is, because QJsonDocument::object() on an array document gives an
    // empty object.
    return Json::read<Value>(document->isArray() ? QJsonValue(document->array()) : QJsonValue(document->object()));
}

// Every unit gets the same 2.0 seconds on screen, so differences in billing between units can come
// only from the kind, key or label passed in.
ClipUnit ledgerUnit(const QString& label, const QString& key, ClipUnit::Kind kind)
{
    ClipUnit unit;
    unit.label = label;
    unit.thumbnailPath = QStringLiteral("/tmp/x.jpg");
    unit.cacheKey = key;
    unit.onScreenSeconds = 2.0;
    unit.format = RenderFormat::vertical9x16;
    unit.kind = std::move(kind);
    return unit;
}

int checkPrices(const LedgerPrices& prices)
{
    // Both pointers start as null in LedgerPrices, and calling a null function pointer is
    // undefined, so this test has to come before the first price is asked for.
    if (!prices.musicUSD || !prices.voiceUSD)
        return fail(QStringLiteral("the voice and music price rules were not handed in"));
    if (!check(costs(prices.musicUSD(60'000), 0.80), QStringLiteral("music 60s = $0.80")))
        return 1;
    // Half the length of the check before must cost half as much: 0.80 for 60,000 ms and 0.40 for
    // 30,000 ms, which a flat fee could not satisfy.
    if (!check(costs(prices.musicUSD(30'000), 0.40), QStringLiteral("music 30s = $0.40")))
        return 1;
    if (!check(costs(prices.voiceUSD(QString(1000, u'a')), 0.30), QStringLiteral("voice 1000 chars = $0.30")))
        return 1;
    // Compared exactly, without the tolerance: an empty script must cost zero, not merely a tiny
    // amount.
    if (!check(prices.voiceUSD(QString()) == 0, QStringLiteral("voice 0 chars = $0")))
        return 1;
    return 0;
}

int checkRecords(const QUuid& listing)
{
    const QList<SpendEntry> samples{
        sampleSpend(listing, SpendProvider::fal, QStringLiteral("AI video"), 0.5, false),
        sampleSpend(listing, SpendProvider::elevenLabs, QStringLiteral("Music"), 0.4, true),
    };
    const auto back = storedAndRead(samples);
    if (!back)
        return fail(QStringLiteral("SpendEntry round-trip threw"));
    // The size is tested first, so the && chain stops before at() could be called beyond the end
    // of a short list.
    if (!check(back->size() == 2 && std::abs(back->at(0).amountUSD - 0.5) < 0.0001 && back->at(1).isEstimate,
               QStringLiteral("SpendEntry round-trips")))
        return 1;

    // Records that name either of these older providers must still load, and both must come out as
    // fal.
    for (const QString& legacy : {QStringLiteral("runway"), QStringLiteral("kie")}) {
        const QString text =
            QStringLiteral("{\"id\":\"%1\",\"projectID\":\"%2\",\n \"provider\":\"%3\",\"detail\":\"AI video\","
                           "\"amountUSD\":0.42,\n \"date\":\"2026-01-01T00:00:00Z\",\"isEstimate\":false}")
                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                     listing.toString(QUuid::WithoutBraces).toUpper(), legacy);
        const auto document = Json::parse(text.toUtf8());
        // A parse error is wrapped in the type fromJson answers with, so bad text and a bad record
        // both end at the one test below.
        const auto entry = document ? SpendEntry::fromJson(document->object())
                                    : std::expected<SpendEntry, JsonError>(std::unexpected(document.error()));
        if (!entry)
            return fail(QStringLiteral("legacy '%1' SpendEntry did not decode").arg(legacy));
        if (!check(entry->provider == SpendProvider::fal, QStringLiteral("legacy '%1' provider decodes to .fal").arg(legacy)))
            return 1;
    }
    return 0;
}

int checkClipBilling()
{
    // The three lengths cover both bounds and the range between: 2 is raised to 3, 10 stays 10,
    // and 30 is cut to 15.
    if (!check(SceneUnit::clipLength(2) == 3, QString::fromUtf8("genDuration clamps 2s → 3s (fal minimum)")))
        return 1;
    if (!check(SceneUnit::clipLength(10) == 10, QStringLiteral("genDuration passes 10s through")))
        return 1;
    if (!check(SceneUnit::clipLength(30) == 15, QString::fromUtf8("genDuration clamps 30s → 15s (fal maximum)")))
        return 1;

    // The unit is on screen for 2.0 seconds but holds a generated length of 3, so an answer of 3
    // shows that the generated length is what bills.
    const ClipUnit bRoll = ledgerUnit(QStringLiteral("b"), QStringLiteral("k1"),
                                      ClipUnit::KlingBRoll{QStringLiteral("/tmp/x.jpg"), BRollMove::pushIn, 3, true, 0.5});
    const ClipUnit studio = ledgerUnit(QStringLiteral("s"), QStringLiteral("k2"), ClipUnit::Studio{QStringLiteral("/tmp/x.jpg"), false});
    const ClipUnit reframe =
        ledgerUnit(QStringLiteral("r"), QStringLiteral("k3"), ClipUnit::Reframe{QStringLiteral("src"), std::nullopt, 0.5, 0.5});
    if (!check(ClipMetering::billedSeconds(bRoll) == 3,
               QString::fromUtf8("Kling unit bills generated seconds (2s on-screen → 3s)")))
        return 1;
    if (!check(ClipMetering::billedSeconds(studio) == 0, QStringLiteral("Zivado Veziva unit stays free")))
        return 1;
    if (!check(ClipMetering::billedSeconds(reframe) == 0, QStringLiteral("reframe (reused) unit stays free")))
        return 1;
    return 0;
}

int checkAppWideBucket(const QUuid& listing)
{
    // The id is spelled out here instead of being taken from the ledger, so a change to the
    // constant fails this check. Entries saved under the old id would no longer match the bucket.
    if (!check(SpendLedger::appWideProjectID() == QUuid(QStringLiteral("00000000-0000-0000-0000-000000000001")),
               QStringLiteral("app-wide spend bucket is the stable sentinel UUID")))
        return 1;
    SpendEntry sentinel = sampleSpend(SpendLedger::appWideProjectID(), SpendProvider::anthropic,
                                      QStringLiteral("Agent Veyla (no listing)"), 0.03, true);
    const auto back = storedAndRead(sentinel);
    if (!back)
        return fail(QStringLiteral("sentinel SpendEntry round-trip threw"));
    // The listing id is a random version 4 UUID, whose version digit is 4; the bucket's id has 0
    // in that place, so the two cannot be equal.
    if (!check(back->projectID == SpendLedger::appWideProjectID() && back->projectID != listing,
               QStringLiteral("sentinel entry round-trips and never collides with a listing")))
        return 1;
    return 0;
}

}  // namespace

int runLedger(const LedgerPrices& prices)
{
    const QUuid listing = QUuid::createUuid();
    if (const int status = checkPrices(prices))
        return status;
    if (const int status = checkRecords(listing))
        return status;
    if (const int status = checkClipBilling())
        return status;
    if (const int status = checkAppWideBucket(listing))
        return status;
    print(QStringLiteral("Spend-ledger self-test passed."));
    return 0;
}

}  // namespace SelfTest
