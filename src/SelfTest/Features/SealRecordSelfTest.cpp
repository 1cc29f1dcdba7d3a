/*
 * Builds disclosure records in memory, runs their validator and compares the verdict with an
 * expected one. A worked composite record must validate without errors and come back equal from
 * its JSON form. After that, copies of it and of two smaller records are varied and collected in a
 * table that pairs each record with the verdict it must get. The order of the worked record's
 * sources matters, since a later case reaches for the third by index.
 */
#include "SelfTest/Features/SealRecordSelfTest.h"

#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Disclosure/SealRecord.h"

#include <QList>

namespace SelfTest {

namespace {

const QString kRecordHost = QStringLiteral("https://records.provenmark.example");

SealRecord recordBase()
{
    SealRecord record;
    record.schemaVersion = QStringLiteral("0.4");
    // A fixed time in whole seconds and UTC keeps the JSON comparison independent of the clock,
    // the local zone and any loss of fractions.
    record.editDatetime = QDateTime::fromSecsSinceEpoch(1'770'000'000, Qt::UTC);
    record.createdAt = record.editDatetime;
    record.toolName = QStringLiteral("Quintara");
    record.toolVendor = QStringLiteral("Morrowick Labs");
    record.toolVersion = QStringLiteral("1.0.0");
    record.responsibleParty = {QStringLiteral("Harrowgate Media"), QStringLiteral("studio@harrowgate.example")};
    return record;
}

SealAttestation certifiedAttestation()
{
    return {true, QStringLiteral("Provenmark"), QStringLiteral("cert_demo123"), true};
}

SealSource recordSource(SealLevel level, const QString& record, const QString& asset, double start, double end)
{
    SealSource source;
    source.level = level;
    source.sourceRecordUrl = kRecordHost + QStringLiteral("/r/") + record;
    source.assetId = asset;
    source.segment = SealSegment{start, end};
    source.motion = QStringLiteral("M2");
    return source;
}

// The level has to equal that of the most severe source: A, B and C give C. The verified
// provenance depends on the certified attestation set with it. The three segments run on from each
// other: 0 to 8, 8 to 16 and 16 to 26.
SealRecord workedExample()
{
    SealRecord record = recordBase();
    record.recordId = QStringLiteral("rec_V9dPq2Lm7xKt");
    record.listingId = QStringLiteral("lst_Tz4Rw9aB2cD1");
    record.assetId = QStringLiteral("ast_Vid7Gh3Kp0Ns");
    record.assetType = QStringLiteral("video");
    record.isComposite = true;
    record.level = SealLevel::C;
    record.videoMotion = QStringLiteral("M2");
    record.provenance = SealProvenance{QStringLiteral("verified"), SealLevel::C};
    record.attestation = certifiedAttestation();
    record.presentation = QStringList{QStringLiteral("title_card"), QStringLiteral("music"), QStringLiteral("transitions")};
    // Built apart because only this source carries an original; the case that strips the original
    // relies on it standing at index 2.
    SealSource third = recordSource(SealLevel::C, QStringLiteral("rec_Liv3ccc33333"), QStringLiteral("ast_Liv3"), 16, 26);
    third.originalAssetUrl = kRecordHost + QStringLiteral("/media/ast_Liv3_orig.jpg");
    third.originalAssetHash = QStringLiteral("sha256:") + QString(64, u'4');
    record.sources = QList<SealSource>{
        recordSource(SealLevel::A, QStringLiteral("rec_Kit1aaa11111"), QStringLiteral("ast_Kit1"), 0, 8),
        recordSource(SealLevel::B, QStringLiteral("rec_Ext2bbb22222"), QStringLiteral("ast_Ext2"), 8, 16),
        third,
    };
    record.publishedAssetUrl = kRecordHost + QStringLiteral("/media/ast_Vid7Gh3Kp0Ns_pub.mp4");
    return record;
}

// Rejected as it stands, since an unverified origin may not claim level A. The cases below make it
// valid by giving it both a verified provenance and a certified attestation; the first alone is
// not enough.
SealRecord cleanImageRecord()
{
    SealRecord record = recordBase();
    record.recordId = QStringLiteral("rec_clean000001");
    record.listingId = QStringLiteral("lst_clean000001");
    record.assetId = QStringLiteral("ast_clean000001");
    record.assetType = QStringLiteral("image");
    record.level = SealLevel::A;
    record.provenance = SealProvenance{QStringLiteral("unverified"), std::nullopt};
    record.publishedAssetUrl = QStringLiteral("https://x.example/a.jpg");
    return record;
}

// The action and the record agree on level B, so the M3 motion is what makes it invalid: setting
// motionFaithfulAttested alone turns the verdict round.
SealRecord generativeMotionRecord()
{
    SealRecord record = recordBase();
    record.recordId = QStringLiteral("rec_m3test00001");
    record.listingId = QStringLiteral("lst_m3test00001");
    record.assetId = QStringLiteral("ast_m3test00001");
    record.assetType = QStringLiteral("video");
    record.level = SealLevel::B;
    record.videoMotion = QStringLiteral("M3");
    SealActionRecord sky;
    sky.label = QStringLiteral("Sky replacement");
    sky.level = SealLevel::B;
    sky.consumerText = QStringLiteral("Sky replaced.");
    record.actions = {sky};
    record.publishedAssetUrl = QStringLiteral("https://x.example/m.mp4");
    return record;
}

// Quotes each error and joins them in brackets, so a record without errors shows as an empty pair
// of brackets.
QString recordErrorList(const QStringList& errors)
{
    QStringList quoted;
    for (const QString& error : errors)
        quoted.append(u'"' + error + u'"');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

bool recordValid(const SealRecord& record)
{
    return record.validationErrors().isEmpty();
}

}  // namespace

int runSealRecord()
{
    const SealRecord worked = workedExample();
    const QStringList errors = worked.validationErrors();
    if (!check(errors.isEmpty(), QStringLiteral("composite-video worked example validates (errors: ") +
                                     recordErrorList(errors) + u')'))
        return 1;
    print(QStringLiteral("OK: vendor=") + worked.toolVendor + QStringLiteral(", product=") + worked.toolName);

    const QByteArray encoded = SealRecord::encode(worked);
    const auto decoded = SealRecord::decode(encoded);
    if (!decoded)
        return fail(QStringLiteral("record round-trips through JSON unchanged: ") + decoded.error().description());
    // Equality alone would also hold if writer and reader shared some other key style, so the
    // encoded text is searched for one snake_case key as well.
    if (!check(*decoded == worked, QStringLiteral("record round-trips through JSON unchanged")) ||
        !check(QString::fromUtf8(encoded).contains(QStringLiteral("\"responsible_party\"")),
               QStringLiteral("emits snake_case keys")))
        return 1;

    SealRecord lowered = worked;
    lowered.level = SealLevel::A;
    // A copied QList shares its data until written to; the indexing here detaches the copy, so the
    // worked record keeps its original for the cases below.
    SealRecord withoutOriginal = worked;
    (*withoutOriginal.sources)[2].originalAssetUrl.reset();
    (*withoutOriginal.sources)[2].originalAssetHash.reset();
    SealRecord claimsVerified = cleanImageRecord();
    claimsVerified.provenance = SealProvenance{QStringLiteral("verified"), std::nullopt};
    SealRecord uncertified = claimsVerified;
    uncertified.attestation = SealAttestation{false, QString(), QString(), true};
    SealRecord certified = claimsVerified;
    certified.attestation = certifiedAttestation();
    // The list is present but empty, not absent, while the record still calls itself composite.
    SealRecord noSources = worked;
    noSources.sources = QList<SealSource>{};
    SealRecord attested = generativeMotionRecord();
    attested.motionFaithfulAttested = true;

    // The expected verdict covers only whether the validator reports errors; which errors it
    // reports is not compared.
    struct RecordCase {
        SealRecord record;
        bool valid;
        QString fact;
    };
    const QList<RecordCase> cases{
        {lowered, false, QStringLiteral("level ≠ max(sources) rejected")},
        {withoutOriginal, true,
         QStringLiteral("v0.4: composite C source without an original still validates (no original obligation)")},
        {cleanImageRecord(), false, QStringLiteral("unverified origin claiming level A rejected")},
        {claimsVerified, false, QStringLiteral("verified WITHOUT a certified+signed attestation rejected")},
        {uncertified, false, QStringLiteral("uncertified tool claiming verified rejected")},
        {certified, true, QStringLiteral("verified + certified+signed attestation → valid A")},
        {noSources, false, QStringLiteral("is_composite with empty sources rejected")},
        {generativeMotionRecord(), false, QStringLiteral("M3 with level≠D (not attested) rejected")},
        {attested, true, QStringLiteral("M3 level B with faithfulness attested → valid")},
    };
    for (const RecordCase& each : cases)
        if (!check(recordValid(each.record) == each.valid, each.fact))
            return 1;
    print(QStringLiteral("Provenmark record/validator self-test passed."));
    return 0;
}

}  // namespace SelfTest
