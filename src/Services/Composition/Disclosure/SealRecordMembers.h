#pragma once

#include "Models/Branding/SealResponsibleParty.h"
#include "Platform/Json.h"
#include "Services/Composition/Disclosure/SealLevel.h"

#include <QList>
#include <QString>

#include <optional>

// The records a disclosure record is made of. Each is a plain value with the JSON form of the
// disclosure scheme (snake_case keys; an absent member is left out, never written as null).

// Where a source is shown in a composite, in seconds from the composite's start.
struct SealSegment {
    double start = 0;
    double end = 0;

    bool operator==(const SealSegment&) const = default;
    static std::expected<SealSegment, JsonError> fromJson(const QJsonValue& value);
};
QJsonObject toJson(const SealSegment& segment);

// One source of a composite asset.
struct SealSource {
    SealLevel level = SealLevel::A;
    std::optional<QString> sourceRecordId;
    std::optional<QString> sourceRecordUrl;
    std::optional<QString> assetId;
    std::optional<QString> originalAssetUrl;
    std::optional<QString> originalAssetHash;  // "sha256:" and 64 hexadecimal digits
    std::optional<SealSegment> segment;
    std::optional<QString> motion;  // "M2" or "M3"

    bool operator==(const SealSource&) const = default;
    static std::expected<SealSource, JsonError> fromJson(const QJsonValue& value);
};
QJsonObject toJson(const SealSource& source);

// One recorded edit, with the level its classification gave.
struct SealActionRecord {
    QString label;
    SealLevel level = SealLevel::A;
    QString consumerText;  // the wording viewers see
    std::optional<QString> c2paAction;
    std::optional<QString> iptcSourceType;
    std::optional<QString> target;

    bool operator==(const SealActionRecord&) const = default;
    static std::expected<SealActionRecord, JsonError> fromJson(const QJsonValue& value);
};
QJsonObject toJson(const SealActionRecord& action);

// Certification of the tool that made the asset.
struct SealAttestation {
    bool certifiedTool = false;
    QString certifyingBody;
    QString certificationId;
    bool signaturePresent = false;

    bool operator==(const SealAttestation&) const = default;
    static std::expected<SealAttestation, JsonError> fromJson(const QJsonValue& value);
};
QJsonObject toJson(const SealAttestation& attestation);

struct SealProvenance {
    QString status;  // "verified" or "unverified"
    std::optional<SealLevel> inboundChainLevel;

    bool operator==(const SealProvenance&) const = default;
    static std::expected<SealProvenance, JsonError> fromJson(const QJsonValue& value);
};
QJsonObject toJson(const SealProvenance& provenance);

