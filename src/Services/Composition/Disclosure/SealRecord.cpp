/*
 * Converts a disclosure record to and from JSON and checks it against the scheme's rules. Decoding
 * parses the text and reads the keys into a record; encoding builds the object, serialises it and
 * escapes slashes. Neither direction runs the rules, so a record that decodes well can still be
 * invalid, and a caller who cares must ask for validationErrors(). That check compares the
 * declared level with the one recomputed from chain, sources and actions.
 */
#include "Services/Composition/Disclosure/SealRecord.h"

namespace {

// An opaque identifier: the whole value, not a part of it, is at least 12 ASCII letters,
// digits, underscores or hyphens (so a trailing line break does not slip through).
bool isOpaqueToken(const QString& value)
{
    // The length test also refuses an empty value. Each accepted character is one UTF-16 unit, so
    // size() is a true character count for them.
    if (value.size() < 12)
        return false;
    for (QChar c : value) {
        const char16_t u = c.unicode();
        // The ranges are spelled out because Qt's own letter and digit tests also accept
        // characters outside ASCII.
        const bool allowed = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

QString letter(SealLevel level)
{
    return enumStored(level);
}

}  // namespace

// The single reads are not checked one by one; success or failure is known only from finish(), so
// the half-filled record must not be used before it. Each key here must match its twin in toJson,
// or a record would not survive being written and read back.
std::expected<SealRecord, JsonError> SealRecord::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    SealRecord out;
    r.required(QStringLiteral("schema_version"), out.schemaVersion);
    r.required(QStringLiteral("record_id"), out.recordId);
    r.required(QStringLiteral("listing_id"), out.listingId);
    r.required(QStringLiteral("asset_id"), out.assetId);
    r.required(QStringLiteral("asset_type"), out.assetType);
    r.required(QStringLiteral("is_composite"), out.isComposite);
    r.required(QStringLiteral("level"), out.level);
    r.optional(QStringLiteral("video_motion"), out.videoMotion);
    r.optional(QStringLiteral("provenance"), out.provenance);
    r.optional(QStringLiteral("attestation"), out.attestation);
    r.optional(QStringLiteral("presentation"), out.presentation);
    // Sources may be left out while actions may not: a record of an unedited asset still has to
    // carry the actions key.
    r.optional(QStringLiteral("sources"), out.sources);
    r.required(QStringLiteral("published_asset_url"), out.publishedAssetUrl);
    r.optional(QStringLiteral("original_asset_url"), out.originalAssetUrl);
    r.optional(QStringLiteral("original_asset_hash"), out.originalAssetHash);
    r.optional(QStringLiteral("c2pa_manifest_url"), out.c2paManifestUrl);
    r.required(QStringLiteral("actions"), out.actions);
    r.optional(QStringLiteral("capture_datetime"), out.captureDatetime);
    r.required(QStringLiteral("edit_datetime"), out.editDatetime);
    r.required(QStringLiteral("tool_name"), out.toolName);
    r.required(QStringLiteral("tool_vendor"), out.toolVendor);
    r.required(QStringLiteral("tool_version"), out.toolVersion);
    r.required(QStringLiteral("responsible_party"), out.responsibleParty);
    r.optional(QStringLiteral("motion_faithful_attested"), out.motionFaithfulAttested);
    r.required(QStringLiteral("created_at"), out.createdAt);
    r.optional(QStringLiteral("expires_at"), out.expiresAt);
    return r.finish(std::move(out));
}

// The order of these calls does not shape the output, since QJsonObject keeps its keys sorted. A
// new field needs a line here and one in fromJson.
QJsonObject toJson(const SealRecord& record)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("schema_version"), record.schemaVersion);
    Json::put(o, QStringLiteral("record_id"), record.recordId);
    Json::put(o, QStringLiteral("listing_id"), record.listingId);
    Json::put(o, QStringLiteral("asset_id"), record.assetId);
    Json::put(o, QStringLiteral("asset_type"), record.assetType);
    Json::put(o, QStringLiteral("is_composite"), record.isComposite);
    Json::put(o, QStringLiteral("level"), record.level);
    Json::put(o, QStringLiteral("video_motion"), record.videoMotion);
    Json::put(o, QStringLiteral("provenance"), record.provenance);
    Json::put(o, QStringLiteral("attestation"), record.attestation);
    Json::put(o, QStringLiteral("presentation"), record.presentation);
    Json::put(o, QStringLiteral("sources"), record.sources);
    Json::put(o, QStringLiteral("published_asset_url"), record.publishedAssetUrl);
    Json::put(o, QStringLiteral("original_asset_url"), record.originalAssetUrl);
    Json::put(o, QStringLiteral("original_asset_hash"), record.originalAssetHash);
    Json::put(o, QStringLiteral("c2pa_manifest_url"), record.c2paManifestUrl);
    Json::put(o, QStringLiteral("actions"), record.actions);
    Json::put(o, QStringLiteral("capture_datetime"), record.captureDatetime);
    Json::put(o, QStringLiteral("edit_datetime"), record.editDatetime);
    Json::put(o, QStringLiteral("tool_name"), record.toolName);
    Json::put(o, QStringLiteral("tool_vendor"), record.toolVendor);
    Json::put(o, QStringLiteral("tool_version"), record.toolVersion);
    Json::put(o, QStringLiteral("responsible_party"), record.responsibleParty);
    Json::put(o, QStringLiteral("motion_faithful_attested"), record.motionFaithfulAttested);
    Json::put(o, QStringLiteral("created_at"), record.createdAt);
    Json::put(o, QStringLiteral("expires_at"), record.expiresAt);
    return o;
}

QByteArray SealRecord::encode(const SealRecord& record)
{
    // "/" is never part of JSON's own syntax, so every one in the text sits inside a string
    // and may be escaped as it stands; a backslash before it is already written as "\\".
    QByteArray text = Json::serialize(toJson(record));
    // A stored "a/b" is written as "a\/b", which JSON readers turn back into "a/b", so decode()
    // needs no reverse step.
    text.replace("/", "\\/");
    return text;
}

std::expected<SealRecord, JsonError> SealRecord::decode(const QByteArray& text)
{
    auto document = Json::parse(text);
    if (!document)
        return std::unexpected(document.error());
    // A top-level array is passed on as an array, because object() on such a document would give
    // an empty object and hide what the text really held.
    return fromJson(document->isObject() ? QJsonValue(document->object()) : QJsonValue(document->array()));
}

SealLevel SealRecord::computedLevel() const
{
    // Inbound stays empty both when there is no provenance and when the provenance names no chain
    // level; the final max then ignores it.
    std::optional<SealLevel> inbound = provenance ? provenance->inboundChainLevel : std::nullopt;
    SealLevel mostSource = SealLevel::A;
    for (const SealSource& source : sources.value_or(QList<SealSource>{}))
        mostSource = max({mostSource, source.level});
    SealLevel mostAction = SealLevel::A;
    for (const SealActionRecord& action : actions)
        mostAction = max({mostAction, action.level});
    // The largest of the three wins: inbound B, a source at C and actions at A give C. With
    // nothing present the result is A.
    return max({inbound, mostSource, mostAction});
}

// The checks are independent and none returns early, so one mistake can yield several messages.
// The order of the blocks is the order of the messages.
QStringList SealRecord::validationErrors() const
{
    QStringList errors;
    const bool isVideo = assetType == QLatin1String("video");

    // The declared level must equal the computed one, so overstating is an error as well as
    // understating: A with one action at C gives "level A != computed C".
    if (const SealLevel computed = computedLevel(); level != computed)
        errors << QStringLiteral("level ") + letter(level) + QStringLiteral(" != computed ") + letter(computed);
    if (isVideo && !videoMotion)
        errors << QStringLiteral("video requires video_motion");
    if (!isVideo && videoMotion)
        errors << QStringLiteral("non-video must not set video_motion");
    // An attestation that is absent and one stored as false both fail the test; only a stored true
    // lets M3 go with a level below D.
    if (videoMotion == QStringLiteral("M3") && level != SealLevel::D && motionFaithfulAttested != true)
        errors << QStringLiteral("M3 requires level D unless faithfulness attested");
    // A missing list and an empty one are treated alike here, although the record keeps them
    // apart.
    if (isComposite && (!sources || sources->isEmpty()))
        errors << QStringLiteral("is_composite but sources[] empty");
    if (originalAssetUrl && !originalAssetHash)
        errors << QStringLiteral("original_asset_url without hash");
    for (const SealSource& source : sources.value_or(QList<SealSource>{}))
        if (source.originalAssetUrl && !source.originalAssetHash)
            errors << QStringLiteral("source original_asset_url without hash");
    // With no attestation, or a certified tool lacking a signature, only the first message
    // appears. An uncertified tool gets both.
    if (provenance && provenance->status == QLatin1String("verified")) {
        if (!(attestation && attestation->certifiedTool && attestation->signaturePresent))
            errors << QStringLiteral("status 'verified' requires a certified tool with a present signature");
        if (attestation && !attestation->certifiedTool)
            errors << QStringLiteral("uncertified tool cannot claim 'verified'");
    }
    // This looks at the declared level, not the computed one. A record without provenance is not
    // held to it.
    if (provenance && provenance->status == QLatin1String("unverified") && level == SealLevel::A)
        errors << QStringLiteral("unverified cannot be level A");
    // The comparison relies on the enum being declared from A to D. A level of B under an inbound
    // C is reported here and also by the first check, as the computed level is then at least C.
    if (provenance && provenance->inboundChainLevel && level < *provenance->inboundChainLevel)
        errors << QStringLiteral("level below inbound chain ") + letter(*provenance->inboundChainLevel);
    if (!captureDatetime && originalAssetUrl)
        errors << QStringLiteral("capture_datetime null but original present");
    // The pointers refer to this record's own strings and are used only within the loop below; the
    // key beside each one names the failing field in its message.
    const std::pair<const char*, const QString*> tokens[] = {
        {"record_id", &recordId}, {"listing_id", &listingId}, {"asset_id", &assetId}};
    for (const auto& [key, value] : tokens)
        if (!isOpaqueToken(*value))
            errors << QString::fromLatin1(key) + QStringLiteral(" is not an opaque ≥12-char token");
    return errors;
}
