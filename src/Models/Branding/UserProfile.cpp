/*
 * Derives the display name, role text, credit and responsible party from a user's profile, and
 * converts the profile and its creator tag to and from JSON. The derived texts are worked out on
 * each call from trimmed copies, so the stored fields keep what was typed. displayName() is the
 * shared fallback: both the credit and the responsible party use it when their own name is blank.
 */
#include "Models/Branding/UserProfile.h"

#include "Models/Common/RecordHash.h"

std::expected<CreatorTag, JsonError> CreatorTag::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    CreatorTag t;
    r.required(QStringLiteral("isEnabled"), t.isEnabled);
    r.required(QStringLiteral("prefix"), t.prefix);
    r.required(QStringLiteral("displayName"), t.displayName);
    return r.finish(std::move(t));
}

QJsonObject toJson(const CreatorTag& t)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("isEnabled"), t.isEnabled);
    Json::put(o, QStringLiteral("prefix"), t.prefix);
    // A blank name is written as it is, so the credit keeps following the profile's name instead
    // of freezing it.
    Json::put(o, QStringLiteral("displayName"), t.displayName);
    return o;
}

size_t qHash(const CreatorTag& t, size_t seed)
{
    return RecordHash::combine(seed, t.isEnabled, t.prefix, t.displayName);
}

QString UserProfile::displayName() const
{
    const QString name = fullName.trimmed();
    return name.isEmpty() ? businessName.trimmed() : name;
}

QString UserProfile::roleDescription() const
{
    // The user's own words count only for `other`; text left in roleOther after a switch to
    // another role is ignored. When they are blank, the table's label is used.
    if (role == UserRole::other) {
        const QString own = roleOther.trimmed();
        if (!own.isEmpty())
            return own;
    }
    return enumLabel(role);
}

bool UserProfile::isEmpty() const
{
    // Pictures, social accounts, roleOther and the creator tag are not consulted: a profile
    // holding only a logo still counts as empty.
    return fullName.isEmpty() && businessName.isEmpty() && email.isEmpty() && phone.isEmpty() && website.isEmpty()
        && about.isEmpty() && voice.isEmpty() && role == UserRole::unspecified;
}

// Yields no credit when the tag is off or when no name can be found, so a prefix never stands
// alone. With the prefix "Produced by", a blank tag name, no full name and the business " Studio
// ", the credit is "Produced by Studio"; with a blank prefix it is just "Studio".
std::optional<QString> UserProfile::creatorCredit() const
{
    if (!creatorTag.isEnabled)
        return std::nullopt;
    QString name = creatorTag.displayName.trimmed();
    if (name.isEmpty())
        name = displayName();
    if (name.isEmpty())
        return std::nullopt;
    const QString prefix = creatorTag.prefix.trimmed();
    return prefix.isEmpty() ? name : prefix + u' ' + name;
}

std::optional<FileRef> UserProfile::cardMark() const
{
    return markRef ? markRef : logoRef;
}

SealResponsibleParty UserProfile::sealResponsibleParty() const
{
    SealResponsibleParty party;
    const QString business = businessName.trimmed();
    // With a blank business name, displayName() can only yield the full name here, so both being
    // blank leaves the name empty.
    party.businessName = business.isEmpty() ? displayName() : business;
    // Pointers spare copying the three texts. The loop stops at the first contact that is not
    // blank; if there is none, businessContact stays empty.
    for (const QString* contact : {&email, &phone, &website}) {
        const QString trimmed = contact->trimmed();
        if (!trimmed.isEmpty()) {
            party.businessContact = trimmed;
            break;
        }
    }
    return party;
}

std::expected<UserProfile, JsonError> UserProfile::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    UserProfile p;
    r.required(QStringLiteral("fullName"), p.fullName);
    // The role has no fallback in its table, so an unknown role text fails the profile instead of
    // becoming `unspecified`.
    r.required(QStringLiteral("role"), p.role);
    r.required(QStringLiteral("roleOther"), p.roleOther);
    r.required(QStringLiteral("businessName"), p.businessName);
    r.required(QStringLiteral("email"), p.email);
    r.required(QStringLiteral("phone"), p.phone);
    r.required(QStringLiteral("website"), p.website);
    r.required(QStringLiteral("voice"), p.voice);
    r.required(QStringLiteral("creatorTag"), p.creatorTag);
    r.optional(QStringLiteral("logoRef"), p.logoRef);
    r.optional(QStringLiteral("markRef"), p.markRef);
    r.optional(QStringLiteral("instagram"), p.instagram);
    r.optional(QStringLiteral("facebook"), p.facebook);
    r.optional(QStringLiteral("tiktok"), p.tiktok);
    r.optional(QStringLiteral("youtube"), p.youtube);
    r.required(QStringLiteral("about"), p.about);
    return r.finish(std::move(p));
}

QJsonObject toJson(const UserProfile& p)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("fullName"), p.fullName);
    Json::put(o, QStringLiteral("role"), p.role);
    Json::put(o, QStringLiteral("roleOther"), p.roleOther);
    Json::put(o, QStringLiteral("businessName"), p.businessName);
    Json::put(o, QStringLiteral("email"), p.email);
    Json::put(o, QStringLiteral("phone"), p.phone);
    Json::put(o, QStringLiteral("website"), p.website);
    Json::put(o, QStringLiteral("voice"), p.voice);
    Json::put(o, QStringLiteral("creatorTag"), p.creatorTag);
    Json::put(o, QStringLiteral("logoRef"), p.logoRef);
    Json::put(o, QStringLiteral("markRef"), p.markRef);
    Json::put(o, QStringLiteral("instagram"), p.instagram);
    Json::put(o, QStringLiteral("facebook"), p.facebook);
    Json::put(o, QStringLiteral("tiktok"), p.tiktok);
    Json::put(o, QStringLiteral("youtube"), p.youtube);
    Json::put(o, QStringLiteral("about"), p.about);
    return o;
}

size_t qHash(const UserProfile& p, size_t seed)
{
    seed = RecordHash::combine(seed, p.fullName, p.role, p.roleOther, p.businessName, p.email, p.phone, p.website,
                               p.voice);
    return RecordHash::combine(seed, p.creatorTag, p.logoRef, p.markRef, p.instagram, p.facebook, p.tiktok, p.youtube,
                               p.about);
}
