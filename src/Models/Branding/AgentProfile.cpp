/*
 * Builds agents, lists their card contacts, converts older links into contacts, refreshes an agent
 * from another one, and handles JSON and hashing. The operations on an existing agent are const
 * and return a new value, so the caller has to store the result. Conversion and refreshing both
 * fill the contacts, and conversion steps aside once contacts exist, so the order of the two
 * matters.
 */
#include "Models/Branding/AgentProfile.h"

#include "Models/Branding/ProfileText.h"
#include "Models/Common/RecordHash.h"

// The id is new on each call, so two agents made with the same name still compare unequal.
AgentProfile AgentProfile::make(const QString& name)
{
    AgentProfile a;
    a.id = QUuid::createUuid();
    a.name = name;
    return a;
}

QList<CardContact> AgentProfile::cardContactItems() const
{
    QList<CardContact> out;
    // Line breaks are deliberately left in place here; only spaces and tabs go.
    if (const QString text = ProfileText::trimmedSpacesAndTabs(phone); !text.isEmpty())
        out.append(CardContact{ContactKind::phone, text});
    if (const QString text = ProfileText::trimmedSpacesAndTabs(email); !text.isEmpty())
        out.append(CardContact{ContactKind::email, text});
    // An agent whose links have not been converted adds nothing here, because the older list is
    // not consulted.
    if (contacts)
        out.append(contacts->cardItems());
    return out;
}

AgentProfile AgentProfile::migratingLinks() const
{
    // Contacts that are present but blank also stop the conversion, which makes a second run
    // harmless.
    if (contacts || !links || links->isEmpty())
        return *this;
    AgentContacts filled;
    for (const AgentLink& link : *links) {
        // Blank entries are dropped before the kind is looked at, so they can neither claim the
        // website nor overwrite an earlier value.
        if (ProfileText::isBlank(link.value))
            continue;
        // The entry's own switch travels with its text, so a link that was hidden stays hidden as
        // a contact.
        const ContactField field{link.value, link.showInOutput};
        switch (link.kind) {
        case AgentLinkKind::website:
            // The first real web site wins; a blank one earlier does not count.
            if (filled.primaryWebsite.isEmpty())
                filled.primaryWebsite = field;
            break;
        // Unlike the website, these kinds take the last non-blank entry: instagram links "one" and
        // then "two" leave "two", while websites "one" and then "two" leave "one".
        case AgentLinkKind::instagram: filled.instagram = field; break;
        case AgentLinkKind::facebook: filled.facebook = field; break;
        case AgentLinkKind::linkedin: filled.linkedin = field; break;
        // The remaining kinds have no contact field, and since the list is cleared below, their
        // entries are not carried over.
        default: break;
        }
    }
    AgentProfile out = *this;
    // Contacts are set even when all the links were blank or of other kinds, so the result counts
    // as converted.
    out.contacts = filled;
    out.links.reset();
    return out;
}

// Only name, agentName, agentTitle, phone, email, about and contacts can change. The rest, such as
// the photo, the licence number and the preset, stays as copied from this agent even if the
// incoming one has it.
AgentProfile AgentProfile::merging(const AgentProfile& incoming) const
{
    AgentProfile out = *this;
    out.name = ProfileText::merged(name, incoming.name);
    out.agentName = ProfileText::merged(agentName, incoming.agentName);
    out.agentTitle = ProfileText::merged(agentTitle, incoming.agentTitle);
    out.phone = ProfileText::merged(phone, incoming.phone);
    out.email = ProfileText::merged(email, incoming.email);
    if (incoming.about && !ProfileText::isBlank(*incoming.about))
        out.about = incoming.about;
    // An agent without contacts starts from blank ones, so the same merge serves both cases.
    // Contacts set here make migratingLinks return early, so links that should count must be
    // converted before the merge.
    if (incoming.contacts)
        out.contacts = contacts.value_or(AgentContacts{}).merging(*incoming.contacts);
    return out;
}

std::expected<AgentProfile, JsonError> AgentProfile::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    AgentProfile a;
    // Six keys are required: the id, the three name and title texts, phone and email. The others
    // may be absent and then leave their member empty.
    r.required(QStringLiteral("id"), a.id);
    r.required(QStringLiteral("name"), a.name);
    r.required(QStringLiteral("agentName"), a.agentName);
    r.required(QStringLiteral("agentTitle"), a.agentTitle);
    r.optional(QStringLiteral("agentPhotoRef"), a.agentPhotoRef);
    r.optional(QStringLiteral("licenseNumber"), a.licenseNumber);
    r.optional(QStringLiteral("teamProfileID"), a.teamProfileID);
    r.required(QStringLiteral("phone"), a.phone);
    r.required(QStringLiteral("email"), a.email);
    r.optional(QStringLiteral("defaultPresetID"), a.defaultPresetID);
    r.optional(QStringLiteral("about"), a.about);
    r.optional(QStringLiteral("designations"), a.designations);
    r.optional(QStringLiteral("languages"), a.languages);
    r.optional(QStringLiteral("links"), a.links);
    r.optional(QStringLiteral("contacts"), a.contacts);
    r.optional(QStringLiteral("brokerageProfileID"), a.brokerageProfileID);
    r.optional(QStringLiteral("buildBlueprintID"), a.buildBlueprintID);
    return r.finish(std::move(a));
}

QJsonObject toJson(const AgentProfile& a)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("id"), a.id);
    Json::put(o, QStringLiteral("name"), a.name);
    Json::put(o, QStringLiteral("agentName"), a.agentName);
    Json::put(o, QStringLiteral("agentTitle"), a.agentTitle);
    Json::put(o, QStringLiteral("agentPhotoRef"), a.agentPhotoRef);
    Json::put(o, QStringLiteral("licenseNumber"), a.licenseNumber);
    Json::put(o, QStringLiteral("teamProfileID"), a.teamProfileID);
    Json::put(o, QStringLiteral("phone"), a.phone);
    Json::put(o, QStringLiteral("email"), a.email);
    Json::put(o, QStringLiteral("defaultPresetID"), a.defaultPresetID);
    Json::put(o, QStringLiteral("about"), a.about);
    Json::put(o, QStringLiteral("designations"), a.designations);
    Json::put(o, QStringLiteral("languages"), a.languages);
    Json::put(o, QStringLiteral("links"), a.links);
    Json::put(o, QStringLiteral("contacts"), a.contacts);
    Json::put(o, QStringLiteral("brokerageProfileID"), a.brokerageProfileID);
    Json::put(o, QStringLiteral("buildBlueprintID"), a.buildBlueprintID);
    return o;
}

size_t qHash(const AgentProfile& a, size_t seed)
{
    // The first result seeds the second call, so the hash depends on all seventeen fields that
    // equality compares.
    seed = RecordHash::combine(seed, a.id, a.name, a.agentName, a.agentTitle, a.agentPhotoRef, a.licenseNumber,
                               a.teamProfileID, a.phone, a.email);
    return RecordHash::combine(seed, a.defaultPresetID, a.about, a.designations, a.languages, a.links, a.contacts,
                               a.brokerageProfileID, a.buildBlueprintID);
}
