/*
 * Reads and writes the JSON parts nested in a disclosure record: sources with their segments,
 * actions, attestation and provenance. Each type has a matching pair, a fromJson that gathers keys
 * through a reader and yields a value or an error at finish(), and a toJson that puts the same
 * keys back. Key texts are repeated in both halves, so a rename has to be made in both. The
 * scheme's rules are not applied here but on the whole record.
 */
#include "Services/Composition/Disclosure/SealRecordMembers.h"

// Both ends are required, so a segment never comes back with only one of them read.
std::expected<SealSegment, JsonError> SealSegment::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    SealSegment out;
    r.required(QStringLiteral("start"), out.start);
    r.required(QStringLiteral("end"), out.end);
    return r.finish(std::move(out));
}

QJsonObject toJson(const SealSegment& segment)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("start"), segment.start);
    Json::put(o, QStringLiteral("end"), segment.end);
    return o;
}

// Only the level is required, because the record's computed level takes it from every source. The
// identifiers, links and segment may be missing.
std::expected<SealSource, JsonError> SealSource::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    SealSource out;
    r.required(QStringLiteral("level"), out.level);
    r.optional(QStringLiteral("source_record_id"), out.sourceRecordId);
    r.optional(QStringLiteral("source_record_url"), out.sourceRecordUrl);
    r.optional(QStringLiteral("asset_id"), out.assetId);
    r.optional(QStringLiteral("original_asset_url"), out.originalAssetUrl);
    // Optional on reading even when the original's URL is given; the record's validation is what
    // reports a URL without its hash.
    r.optional(QStringLiteral("original_asset_hash"), out.originalAssetHash);
    r.optional(QStringLiteral("segment"), out.segment);
    r.optional(QStringLiteral("motion"), out.motion);
    return r.finish(std::move(out));
}

QJsonObject toJson(const SealSource& source)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("level"), source.level);
    Json::put(o, QStringLiteral("source_record_id"), source.sourceRecordId);
    Json::put(o, QStringLiteral("source_record_url"), source.sourceRecordUrl);
    Json::put(o, QStringLiteral("asset_id"), source.assetId);
    Json::put(o, QStringLiteral("original_asset_url"), source.originalAssetUrl);
    Json::put(o, QStringLiteral("original_asset_hash"), source.originalAssetHash);
    Json::put(o, QStringLiteral("segment"), source.segment);
    Json::put(o, QStringLiteral("motion"), source.motion);
    return o;
}

// The level is read as stored, not derived from the label or from edit flags, and it feeds the
// record's computed level directly.
std::expected<SealActionRecord, JsonError> SealActionRecord::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    SealActionRecord out;
    r.required(QStringLiteral("label"), out.label);
    r.required(QStringLiteral("level"), out.level);
    r.required(QStringLiteral("consumer_text"), out.consumerText);
    r.optional(QStringLiteral("c2pa_action"), out.c2paAction);
    r.optional(QStringLiteral("iptc_source_type"), out.iptcSourceType);
    r.optional(QStringLiteral("target"), out.target);
    return r.finish(std::move(out));
}

QJsonObject toJson(const SealActionRecord& action)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("label"), action.label);
    Json::put(o, QStringLiteral("level"), action.level);
    Json::put(o, QStringLiteral("consumer_text"), action.consumerText);
    Json::put(o, QStringLiteral("c2pa_action"), action.c2paAction);
    Json::put(o, QStringLiteral("iptc_source_type"), action.iptcSourceType);
    Json::put(o, QStringLiteral("target"), action.target);
    return o;
}

// All four keys are required, so an attestation is read whole or refused. A tool without
// certification therefore still states its false flags, and validation can tell that from having
// no attestation.
std::expected<SealAttestation, JsonError> SealAttestation::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    SealAttestation out;
    r.required(QStringLiteral("certified_tool"), out.certifiedTool);
    r.required(QStringLiteral("certifying_body"), out.certifyingBody);
    r.required(QStringLiteral("certification_id"), out.certificationId);
    r.required(QStringLiteral("signature_present"), out.signaturePresent);
    return r.finish(std::move(out));
}

QJsonObject toJson(const SealAttestation& attestation)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("certified_tool"), attestation.certifiedTool);
    Json::put(o, QStringLiteral("certifying_body"), attestation.certifyingBody);
    Json::put(o, QStringLiteral("certification_id"), attestation.certificationId);
    Json::put(o, QStringLiteral("signature_present"), attestation.signaturePresent);
    return o;
}

// The status is kept as free text, so an unknown word is not refused here. Validation compares it
// exactly with "verified" and "unverified"; another text, such as "Verified", triggers neither
// rule.
std::expected<SealProvenance, JsonError> SealProvenance::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    SealProvenance out;
    r.required(QStringLiteral("status"), out.status);
    // When this is absent the chain adds nothing to the computed level, and the check against the
    // inbound chain is skipped.
    r.optional(QStringLiteral("inbound_chain_level"), out.inboundChainLevel);
    return r.finish(std::move(out));
}

// Takes the status as it stands, without testing it against the attestation, which this type
// cannot see.
QJsonObject toJson(const SealProvenance& provenance)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("status"), provenance.status);
    Json::put(o, QStringLiteral("inbound_chain_level"), provenance.inboundChainLevel);
    return o;
}

