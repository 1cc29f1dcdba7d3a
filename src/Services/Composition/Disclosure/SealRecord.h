#pragma once

#include "Services/Composition/Disclosure/SealRecordMembers.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

// A disclosure record: for one published asset of a listing (a film or an image), its
// disclosure level, how it was made, where it came from and who answers for it. Its outside
// form is JSON with snake_case keys (see encode); validationErrors() names the scheme's rules
// it breaks.
struct SealRecord {
    QString schemaVersion;
    QString recordId;   // opaque token
    QString listingId;  // opaque token
    QString assetId;    // opaque token
    QString assetType;  // "video" for films; anything else is not a video
    bool isComposite = false;
    SealLevel level = SealLevel::A;
    std::optional<QString> videoMotion;  // "M2" camera moves over stills, "M3" generative motion
    std::optional<SealProvenance> provenance;
    std::optional<SealAttestation> attestation;
    std::optional<QStringList> presentation;  // title card, music, transitions: no level of their own
    std::optional<QList<SealSource>> sources;
    QString publishedAssetUrl;
    std::optional<QString> originalAssetUrl;
    std::optional<QString> originalAssetHash;
    std::optional<QString> c2paManifestUrl;
    QList<SealActionRecord> actions;
    std::optional<QDateTime> captureDatetime;
    QDateTime editDatetime;
    QString toolName;
    QString toolVendor;
    QString toolVersion;
    SealResponsibleParty responsibleParty;
    std::optional<bool> motionFaithfulAttested;
    QDateTime createdAt;
    std::optional<QDateTime> expiresAt;

    bool operator==(const SealRecord&) const = default;

    static std::expected<SealRecord, JsonError> fromJson(const QJsonValue& value);

    // The record's JSON text: pretty-printed, keys sorted, dates ISO-8601 UTC in whole seconds,
    // and "/" written as "\/" as the scheme's readers expect.
    static QByteArray encode(const SealRecord& record);
    // Fails on text that is not JSON, on a missing required key, a mistyped value or a level
    // other than "A" to "D"; unknown keys are ignored.
    static std::expected<SealRecord, JsonError> decode(const QByteArray& text);

    // The level the record's inbound chain, sources and actions add up to.
    SealLevel computedLevel() const;

    // The messages of every rule the record breaks, in the scheme's order; empty when it is
    // valid.
    QStringList validationErrors() const;
};
QJsonObject toJson(const SealRecord& record);
