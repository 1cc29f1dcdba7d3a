#pragma once

#include "Models/Branding/BrandVoice.h"
#include "Models/Branding/SealResponsibleParty.h"
#include "Platform/FileRef.h"

#include <QString>

#include <optional>

// What kind of user this is. Only these five texts are read; there is no fallback.
enum class UserRole { freelanceCreator, brokerageMarketing, soloAgent, unspecified, other };

template <>
struct EnumTraits<UserRole> {
    static constexpr EnumEntry<UserRole> entries[] = {
        {UserRole::freelanceCreator, "freelanceCreator", "Freelance media creator"},
        {UserRole::brokerageMarketing, "brokerageMarketing", "Brokerage marketing team"},
        {UserRole::soloAgent, "soloAgent", "Solo agent"},
        {UserRole::unspecified, "unspecified", "Not set"},
        {UserRole::other, "other", "Something else"},
    };
};

// The producer credit that branded films can carry.
struct CreatorTag {
    bool isEnabled = false;
    QString prefix = QStringLiteral("Produced by");
    QString displayName;  // blank: the profile's display name is credited

    bool operator==(const CreatorTag&) const = default;

    static std::expected<CreatorTag, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const CreatorTag& tag);
size_t qHash(const CreatorTag& tag, size_t seed = 0);

// The user's own producer profile; the store keeps exactly one.
struct UserProfile {
    QString fullName;
    UserRole role = UserRole::unspecified;
    QString roleOther;  // the user's own words when role is `other`
    QString businessName;
    QString email;
    QString phone;
    QString website;
    BrandVoice voice;
    CreatorTag creatorTag;
    std::optional<FileRef> logoRef;
    std::optional<FileRef> markRef;  // the small mark for tiny surfaces such as the credit
    std::optional<QString> instagram;
    std::optional<QString> facebook;
    std::optional<QString> tiktok;
    std::optional<QString> youtube;
    QString about;

    bool operator==(const UserProfile&) const = default;

    // The trimmed full name, else the trimmed business name (possibly empty).
    QString displayName() const;
    QString roleDescription() const;
    // Nothing filled in yet; texts are not trimmed, so a single space counts.
    bool isEmpty() const;
    std::optional<QString> creatorCredit() const;
    // The picture that rides with the credit on the closing card: the small mark, else the logo.
    std::optional<FileRef> cardMark() const;
    // A business wins over the person; the contact is the first of e-mail, phone and web site.
    SealResponsibleParty sealResponsibleParty() const;

    static std::expected<UserProfile, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const UserProfile& profile);
size_t qHash(const UserProfile& profile, size_t seed = 0);
