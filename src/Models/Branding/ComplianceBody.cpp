/*
 * Picks the display name of a compliance body and converts the record to and from JSON. The
 * reader, the writer and the hash each list the fields by hand, and the reader and writer must
 * agree on every key for a saved body to load again.
 */
#include "Models/Branding/ComplianceBody.h"

#include "Models/Common/RecordHash.h"

QString ComplianceBody::displayName() const
{
    // Looks at the three names in order of preference through pointers, which avoids copying the
    // strings. With a name of "  " and an orgName of " State Board ", the first trims to nothing
    // and the result is "State Board".
    for (const QString* text : {&name, &orgName, &shortName}) {
        const QString trimmed = text->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    // Reached only when all three are blank, so the result is never empty.
    return QStringLiteral("Untitled body");
}

std::expected<ComplianceBody, JsonError> ComplianceBody::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    // A default body starts with a freshly made id, which the stored one replaces in the next
    // step.
    ComplianceBody b;
    r.required(QStringLiteral("id"), b.id);
    r.required(QStringLiteral("name"), b.name);
    r.required(QStringLiteral("orgName"), b.orgName);
    r.required(QStringLiteral("shortName"), b.shortName);
    r.required(QStringLiteral("kind"), b.kind);
    r.required(QStringLiteral("jurisdiction"), b.jurisdiction);
    // One broken disclosure loses the whole body: the list is read strictly.
    r.required(QStringLiteral("disclosures"), b.disclosures);
    r.required(QStringLiteral("requiresUnbranded"), b.requiresUnbranded);
    r.required(QStringLiteral("mediaRulesNotes"), b.mediaRulesNotes);
    r.required(QStringLiteral("requiredMarksNotes"), b.requiredMarksNotes);
    r.required(QStringLiteral("website"), b.website);
    r.required(QStringLiteral("phone"), b.phone);
    r.required(QStringLiteral("address"), b.address);
    r.required(QStringLiteral("leadership"), b.leadership);
    r.required(QStringLiteral("escalationContact"), b.escalationContact);
    r.required(QStringLiteral("sourceURLs"), b.sourceURLs);
    // The only key read as optional, matching the only std::optional member. The texts are
    // required even though they may be empty, so a new field read with required would turn away
    // bodies saved before it existed.
    r.optional(QStringLiteral("lastReviewed"), b.lastReviewed);
    r.required(QStringLiteral("notes"), b.notes);
    return r.finish(std::move(b));
}

QJsonObject toJson(const ComplianceBody& b)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), b.id);
    Json::put(o, QStringLiteral("name"), b.name);
    Json::put(o, QStringLiteral("orgName"), b.orgName);
    Json::put(o, QStringLiteral("shortName"), b.shortName);
    Json::put(o, QStringLiteral("kind"), b.kind);
    Json::put(o, QStringLiteral("jurisdiction"), b.jurisdiction);
    Json::put(o, QStringLiteral("disclosures"), b.disclosures);
    Json::put(o, QStringLiteral("requiresUnbranded"), b.requiresUnbranded);
    Json::put(o, QStringLiteral("mediaRulesNotes"), b.mediaRulesNotes);
    Json::put(o, QStringLiteral("requiredMarksNotes"), b.requiredMarksNotes);
    Json::put(o, QStringLiteral("website"), b.website);
    Json::put(o, QStringLiteral("phone"), b.phone);
    Json::put(o, QStringLiteral("address"), b.address);
    Json::put(o, QStringLiteral("leadership"), b.leadership);
    Json::put(o, QStringLiteral("escalationContact"), b.escalationContact);
    Json::put(o, QStringLiteral("sourceURLs"), b.sourceURLs);
    Json::put(o, QStringLiteral("lastReviewed"), b.lastReviewed);
    Json::put(o, QStringLiteral("notes"), b.notes);
    return o;
}

size_t qHash(const ComplianceBody& b, size_t seed)
{
    // The fields are split over two chained calls, the first result seeding the second. Together
    // they cover the same members as operator==, which keeps equal bodies on equal hashes.
    seed = RecordHash::combine(seed, b.id, b.name, b.orgName, b.shortName, b.kind, b.jurisdiction, b.disclosures,
                               b.requiresUnbranded, b.mediaRulesNotes);
    return RecordHash::combine(seed, b.requiredMarksNotes, b.website, b.phone, b.address, b.leadership,
                               b.escalationContact, b.sourceURLs, b.lastReviewed, b.notes);
}
