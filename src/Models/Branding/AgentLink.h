#pragma once

#include "Platform/Json.h"

#include <QString>
#include <QUuid>

#include <optional>

// What an entry of an agent's older link list points to. Kinds added by later versions read
// as `other`.
enum class AgentLinkKind { website, instagram, facebook, youtube, linkedin, tiktok, googleReviews, zillow, calendly, other };

template <>
struct EnumTraits<AgentLinkKind> {
    static constexpr EnumEntry<AgentLinkKind> entries[] = {
        {AgentLinkKind::website, "website", "Website"},
        {AgentLinkKind::instagram, "instagram", "Instagram"},
        {AgentLinkKind::facebook, "facebook", "Facebook"},
        {AgentLinkKind::youtube, "youtube", "YouTube"},
        {AgentLinkKind::linkedin, "linkedin", "LinkedIn"},
        {AgentLinkKind::tiktok, "tiktok", "TikTok"},
        {AgentLinkKind::googleReviews, "googleReviews", "Google Reviews"},
        {AgentLinkKind::zillow, "zillow", "Zillow"},
        {AgentLinkKind::calendly, "calendly", "Calendly"},
        {AgentLinkKind::other, "other", "Other"},
    };
    static constexpr std::optional<AgentLinkKind> fallback = AgentLinkKind::other;
};

// One entry of the link list that agents had before their contacts existed.
struct AgentLink {
    QUuid id;
    AgentLinkKind kind = AgentLinkKind::other;
    QString value;
    bool showInOutput = false;

    bool operator==(const AgentLink&) const = default;

    static std::expected<AgentLink, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const AgentLink& link);
size_t qHash(const AgentLink& link, size_t seed = 0);
