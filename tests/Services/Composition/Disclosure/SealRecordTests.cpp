/*
 * Tests the seal record as a self-checking document: what its validation reports, how its level is
 * computed, and how it is written to and read from JSON. Nearly every test starts from
 * composite(), a record that passes validation, and changes a few fields, so a difference in the
 * result can be traced to that change. Validation and decoding are separate. A record that breaks
 * the rules still encodes and decodes, while decoding rejects missing keys, wrong types and
 * unknown levels.
 */
#include "Services/Composition/Disclosure/SealRecord.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Times are at half past the hour in UTC, in February 2026, so day must lie between 1 and 28. For
// example, at(1, 10) is the 2026-02-01T10:30:00Z that the encoding test looks for.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 2, day), QTime(hour, 30), Qt::UTC);
}

SealSource source(SealLevel level, double start, double end)
{
    SealSource s;
    s.level = level;
    // The asset id is derived from the start time, so sources that start at 0, 8 and 16 become
    // clip-0, clip-8 and clip-16. Two sources with the same start would share an id.
    s.assetId = QStringLiteral("clip-%1").arg(start);
    s.segment = SealSegment{start, end};
    s.motion = QStringLiteral("M2");
    return s;
}

// A composite film of three sources at A, A and C, verified by a certified, signed tool.
SealRecord composite()
{
    // This record has to stay free of validation errors, because the table below expects only the
    // messages its own changes cause.
    SealRecord r;
    r.schemaVersion = QStringLiteral("0.4");
    // The three tokens are 16 characters long and between them use an underscore, a hyphen and
    // both letter cases, all of which validation must accept.
    r.recordId = QStringLiteral("rec_0123456789ab");
    r.listingId = QStringLiteral("lst-0123456789ab");
    r.assetId = QStringLiteral("ast_0123456789AB");
    r.assetType = QStringLiteral("video");
    r.isComposite = true;
    // Must equal the most severe of the source levels A, A and C and the inbound chain's C.
    // Changing one of these alone makes validation report a mismatch.
    r.level = SealLevel::C;
    r.videoMotion = QStringLiteral("M2");
    // The verified status holds only together with the attestation on the next line, which needs
    // both a certified tool and a present signature.
    r.provenance = SealProvenance{QStringLiteral("verified"), SealLevel::C};
    r.attestation = SealAttestation{true, QStringLiteral("Provenmark"), QStringLiteral("PM-42"), true};
    r.presentation = QStringList{QStringLiteral("title card"), QStringLiteral("music"), QStringLiteral("transitions")};
    r.sources = QList<SealSource>{source(SealLevel::A, 0, 8), source(SealLevel::A, 8, 16), source(SealLevel::C, 16, 26)};
    r.publishedAssetUrl = QStringLiteral("https://example.com/films/tour.mp4");
    r.editDatetime = at(1, 9);
    r.toolName = QStringLiteral("Quintara");
    r.toolVendor = QStringLiteral("Quintara");
    r.toolVersion = QStringLiteral("1.0");
    r.responsibleParty = SealResponsibleParty{QStringLiteral("Harbor Media"), QStringLiteral("hello@harbor.example")};
    r.createdAt = at(1, 10);
    return r;
}

}  // namespace

TEST(SealRecordTest, validationNamesEveryBrokenRuleInOrder)
{
    // Shared by the three rows that break this rule. An uncertified tool earns a second message on
    // top of it.
    const QString verifiedNeedsTool = QStringLiteral("status 'verified' requires a certified tool with a present signature");
    // Level A is reported twice, once for differing from the computed C and once for lying below
    // the inbound chain. Level D breaks only the first rule, since it is above the chain.
    const struct {
        const char* name;
        std::function<void(SealRecord&)> change;
        // Messages are compared in order and with repeats, so two sources with unhashed originals
        // give the same text twice while the hashed one between them adds none. A token followed
        // by a line break is listed because a pattern ending in $ would let it through.
        QStringList messages;
    } cases[] = {
        {"the worked example", [](SealRecord&) {}, {}},
        {"level A under a C chain", [](SealRecord& r) { r.level = SealLevel::A; },
         {QStringLiteral("level A != computed C"), QStringLiteral("level below inbound chain C")}},
        {"level D above everything", [](SealRecord& r) { r.level = SealLevel::D; }, {QStringLiteral("level D != computed C")}},
        {"no sources", [](SealRecord& r) { r.sources.reset(); }, {QStringLiteral("is_composite but sources[] empty")}},
        {"empty sources", [](SealRecord& r) { r.sources = QList<SealSource>{}; }, {QStringLiteral("is_composite but sources[] empty")}},
        {"a video without motion", [](SealRecord& r) { r.videoMotion.reset(); }, {QStringLiteral("video requires video_motion")}},
        {"an image with motion", [](SealRecord& r) { r.assetType = QStringLiteral("image"); },
         {QStringLiteral("non-video must not set video_motion")}},
        {"a capitalised asset type is not a video", [](SealRecord& r) { r.assetType = QStringLiteral("Video"); },
         {QStringLiteral("non-video must not set video_motion")}},
        {"M3 at B unattested",
         [](SealRecord& r) {
             r.videoMotion = QStringLiteral("M3");
             // The chain, the source and the level all move to B together. Left at C, the chain or
             // the source would add level messages and hide the motion rule under test.
             r.provenance->inboundChainLevel = SealLevel::B;
             r.sources = QList<SealSource>{source(SealLevel::B, 0, 8)};
             r.level = SealLevel::B;
         },
         {QStringLiteral("M3 requires level D unless faithfulness attested")}},
        {"M3 at B attested faithful",
         [](SealRecord& r) {
             r.videoMotion = QStringLiteral("M3");
             r.provenance->inboundChainLevel = SealLevel::B;
             r.sources = QList<SealSource>{source(SealLevel::B, 0, 8)};
             r.level = SealLevel::B;
             // The same record as in the row above, with the attestation as its only difference,
             // so this flag alone lifts the demand for level D.
             r.motionFaithfulAttested = true;
         },
         {}},
        {"an original without hash or capture date", [](SealRecord& r) { r.originalAssetUrl = QStringLiteral("file:///raw.mov"); },
         {QStringLiteral("original_asset_url without hash"), QStringLiteral("capture_datetime null but original present")}},
        {"an original with hash and capture date",
         [](SealRecord& r) {
             r.originalAssetUrl = QStringLiteral("file:///raw.mov");
             // A SHA-256 digest is 64 hexadecimal digits long. The digits here are filler, as no
             // file is read to compare them.
             r.originalAssetHash = QStringLiteral("sha256:") + QString(64, u'a');
             r.captureDatetime = at(1, 8);
         },
         {}},
        {"two sources with an unhashed original",
         [](SealRecord& r) {
             (*r.sources)[0].originalAssetUrl = QStringLiteral("file:///a.jpg");
             (*r.sources)[2].originalAssetUrl = QStringLiteral("file:///c.jpg");
             (*r.sources)[1].originalAssetUrl = QStringLiteral("file:///b.jpg");
             (*r.sources)[1].originalAssetHash = QStringLiteral("sha256:") + QString(64, u'b');
         },
         {QStringLiteral("source original_asset_url without hash"), QStringLiteral("source original_asset_url without hash")}},
        {"verified without attestation", [](SealRecord& r) { r.attestation.reset(); }, {verifiedNeedsTool}},
        {"verified without a signature", [](SealRecord& r) { r.attestation->signaturePresent = false; }, {verifiedNeedsTool}},
        {"verified by an uncertified tool", [](SealRecord& r) { r.attestation->certifiedTool = false; },
         {verifiedNeedsTool, QStringLiteral("uncertified tool cannot claim 'verified'")}},
        {"a capitalised status claims nothing",
         [](SealRecord& r) {
             // The status is matched with its exact case. Written with a capital it makes no
             // claim, so the missing attestation goes unreported.
             r.provenance->status = QStringLiteral("Verified");
             r.attestation.reset();
         },
         {}},
        {"unverified at A",
         [](SealRecord& r) {
             // The chain level is dropped and the only source is A, so the computed level is A as
             // well. That leaves the rule against an unverified A as the only one broken.
             r.provenance = SealProvenance{QStringLiteral("unverified"), std::nullopt};
             r.sources = QList<SealSource>{source(SealLevel::A, 0, 8)};
             r.level = SealLevel::A;
         },
         {QStringLiteral("unverified cannot be level A")}},
        {"a record id of 11 characters", [](SealRecord& r) { r.recordId = QStringLiteral("abcdefghijk"); },
         {QStringLiteral("record_id is not an opaque ≥12-char token")}},
        {"a record id with a space", [](SealRecord& r) { r.recordId = QStringLiteral("abcdef ghijklm"); },
         {QStringLiteral("record_id is not an opaque ≥12-char token")}},
        {"a record id with a dot", [](SealRecord& r) { r.recordId = QStringLiteral("abcdef.ghijklm"); },
         {QStringLiteral("record_id is not an opaque ≥12-char token")}},
        {"a token followed by a line break", [](SealRecord& r) { r.listingId += u'\n'; },
         {QStringLiteral("listing_id is not an opaque ≥12-char token")}},
        {"a token with a letter beyond ASCII", [](SealRecord& r) { r.assetId = QStringLiteral("ästhetic_0123456"); },
         {QStringLiteral("asset_id is not an opaque ≥12-char token")}},
        {"every identifier empty",
         [](SealRecord& r) {
             // The messages follow a fixed order of record, listing and asset, whichever field was
             // cleared first.
             r.recordId.clear();
             r.listingId.clear();
             r.assetId.clear();
         },
         {QStringLiteral("record_id is not an opaque ≥12-char token"), QStringLiteral("listing_id is not an opaque ≥12-char token"),
          QStringLiteral("asset_id is not an opaque ≥12-char token")}},
    };
    for (const auto& c : cases) {
        SealRecord record = composite();
        c.change(record);
        // Kept to show that validation only reports and leaves the record as it found it.
        const SealRecord before = record;
        EXPECT_EQ(record.validationErrors(), c.messages) << c.name;
        EXPECT_EQ(record, before) << c.name;
    }
}

TEST(SealRecordTest, actionsAndTheChainRaiseTheComputedLevel)
{
    SealRecord record = composite();
    // The action's D outranks the C of the sources and of the chain, so the computed level rises
    // above the record's own stored level.
    record.actions = {SealActionRecord{QStringLiteral("staging"), SealLevel::D, QStringLiteral("Virtually staged"), {}, {}, {}}};
    EXPECT_EQ(record.computedLevel(), SealLevel::D);
    // Contributions are taken away step by step: without actions and sources the inbound chain
    // still holds the level at C, and once that goes too the result falls to A.
    record.actions.clear();
    record.sources.reset();
    EXPECT_EQ(record.computedLevel(), SealLevel::C);  // the inbound chain alone
    record.provenance.reset();
    EXPECT_EQ(record.computedLevel(), SealLevel::A);
}

TEST(SealRecordTest, encodesSortedSnakeCaseKeysWithEscapedSlashesAndWholeSecondDates)
{
    SealRecord record = composite();
    // The extra 400 milliseconds must vanish in the text. The edit date is 09:30, so the 10:30:00
    // searched for below can only come from this field.
    record.createdAt = record.createdAt.addMSecs(400);
    record.actions = {SealActionRecord{QStringLiteral("sky"), SealLevel::B, QStringLiteral("Sky replaced"),
                                       QStringLiteral("c2pa.edited"), std::nullopt, QStringLiteral("sky")}};
    const QByteArray text = SealRecord::encode(record);
    const QString s = QString::fromUtf8(text);

    EXPECT_TRUE(s.contains(QStringLiteral("\"responsible_party\"")));
    EXPECT_FALSE(s.contains(QStringLiteral("responsibleParty")));
    // Slashes are escaped in the encoded text, which QJsonDocument does not do by itself, so the
    // plain form of the address must not occur.
    EXPECT_TRUE(s.contains(QStringLiteral("https:\\/\\/example.com\\/films\\/tour.mp4")));
    EXPECT_FALSE(s.contains(QStringLiteral("https://")));
    EXPECT_TRUE(s.contains(QStringLiteral("\"2026-02-01T10:30:00Z\"")));
    EXPECT_TRUE(text.contains('\n'));  // one member per line
    // Unset optionals are left out instead of being written as null. The search covers the whole
    // text, so no value in the record may contain one of these words either.
    for (const char* absent : {"original_asset_url", "capture_datetime", "expires_at", "c2pa_manifest_url",
                               "motion_faithful_attested", "iptc_source_type", "null"})
        EXPECT_FALSE(s.contains(QString::fromLatin1(absent))) << absent;

    // Keys appear in alphabetical order (top-level members are indented once).
    const QStringList keys = QJsonDocument::fromJson(text).object().keys();
    // QJsonObject returns its keys sorted, so walking through them while positions in the text
    // only grow proves that the text is sorted too.
    qsizetype last = -1;
    for (const QString& key : keys) {
        // Matches a line break, exactly four spaces and the quoted key. A nested member is
        // indented further and has another space where the quote is expected, so a key of the same
        // name inside a source is not mistaken for this one.
        const qsizetype where = s.indexOf(QStringLiteral("\n    \"") + key + QStringLiteral("\": "));
        ASSERT_GE(where, 0) << key.toStdString();
        if (key != keys.first()) {
            EXPECT_GT(where, last) << key.toStdString();
        }
        last = where;
    }
    EXPECT_EQ(keys.first(), QStringLiteral("actions"));
}

TEST(SealRecordTest, decodingTheEncodingGivesTheSameRecord)
{
    SealRecord full = composite();
    // Holds slashes and a backslash, both of which are escaped in the text and have to come back
    // as single characters.
    full.originalAssetUrl = QStringLiteral("file:///raw/a\\b.mov");
    full.originalAssetHash = QStringLiteral("sha256:") + QString(64, u'f');
    full.c2paManifestUrl = QStringLiteral("https://example.com/m.c2pa");
    full.captureDatetime = at(1, 7);
    full.expiresAt = at(28, 0);
    full.motionFaithfulAttested = false;
    // The curly quotes lie outside ASCII, so they also test that text survives the way through
    // UTF-8.
    full.actions = {SealActionRecord{QStringLiteral("sky"), SealLevel::B, QStringLiteral("Sky “replaced”"),
                                     QStringLiteral("c2pa.edited"), QStringLiteral("compositeSynthetic"), QStringLiteral("sky")}};
    (*full.sources)[0].sourceRecordId = QStringLiteral("src_0123456789ab");
    (*full.sources)[0].sourceRecordUrl = QStringLiteral("https://example.com/r/1");

    // Strips the optional parts that composite() fills in. It is still marked as a composite video
    // although its sources and motion are gone, so validation would object, yet decoding must
    // accept it.
    SealRecord bare = composite();
    bare.provenance.reset();
    bare.attestation.reset();
    bare.presentation.reset();
    bare.sources.reset();
    bare.videoMotion.reset();

    for (const SealRecord& record : {full, bare}) {
        // The error is read only when the assertion fails, since the streamed message is not
        // evaluated otherwise.
        const auto decoded = SealRecord::decode(SealRecord::encode(record));
        ASSERT_TRUE(decoded) << decoded.error().description().toStdString();
        EXPECT_EQ(*decoded, record);
    }
}

TEST(SealRecordTest, decodingFailsOnMissingRequiredKeysWrongTypesAndUnknownLevels)
{
    // Starts from the JSON object instead of the record, because a missing key or a wrong type
    // cannot be expressed through SealRecord's own fields.
    const QJsonObject good = toJson(composite());
    const struct {
        const char* name;
        std::function<void(QJsonObject&)> change;
        // An unknown key is ignored, so a record with an added field still decodes. A missing
        // required key, a wrong type or a level outside the four capitals fails the whole record.
        bool decodes;
    } cases[] = {
        {"as written", [](QJsonObject&) {}, true},
        {"an unknown key", [](QJsonObject& o) { o.insert(QStringLiteral("future_field"), 1); }, true},
        {"missing record_id", [](QJsonObject& o) { o.remove(QStringLiteral("record_id")); }, false},
        {"missing actions", [](QJsonObject& o) { o.remove(QStringLiteral("actions")); }, false},
        {"missing created_at", [](QJsonObject& o) { o.remove(QStringLiteral("created_at")); }, false},
        {"level E", [](QJsonObject& o) { o.insert(QStringLiteral("level"), QStringLiteral("E")); }, false},
        {"level a", [](QJsonObject& o) { o.insert(QStringLiteral("level"), QStringLiteral("a")); }, false},
        {"is_composite as text", [](QJsonObject& o) { o.insert(QStringLiteral("is_composite"), QStringLiteral("true")); }, false},
        {"a date that is no date", [](QJsonObject& o) { o.insert(QStringLiteral("edit_datetime"), QStringLiteral("yesterday")); }, false},
        {"a party without contact",
         [](QJsonObject& o) { o.insert(QStringLiteral("responsible_party"), QJsonObject{{QStringLiteral("business_name"), QStringLiteral("X")}}); },
         false},
        {"a segment without end",
         [](QJsonObject& o) {
             // Replaces the whole list with a single source whose segment has a start but no end.
             // An error this deep must still fail the record, not just drop the source.
             o.insert(QStringLiteral("sources"), QJsonArray{QJsonObject{{QStringLiteral("level"), QStringLiteral("A")},
                                                                        {QStringLiteral("segment"), QJsonObject{{QStringLiteral("start"), 0}}}}});
         },
         false},
    };
    for (const auto& c : cases) {
        // Each case changes its own copy, so a key removed in one row is back in the next.
        QJsonObject object = good;
        c.change(object);
        EXPECT_EQ(SealRecord::decode(QJsonDocument(object).toJson()).has_value(), c.decodes) << c.name;
    }
    // Valid JSON is not enough: the top level has to be an object. The next line covers text that
    // does not parse at all.
    EXPECT_FALSE(SealRecord::decode("[1, 2]"));
    EXPECT_FALSE(SealRecord::decode("{"));
}
