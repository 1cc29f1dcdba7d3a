#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Platform/EnumTable.h"
#include "Platform/Json.h"
#include "Support/StyleClipDigest.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

// One line of a listing's style memory: a cut the builder proposed for a lane, or the lanes
// the user rendered.
struct StyleMemoryEvent {
    enum class Kind { proposal, render };

    Kind kind = Kind::proposal;
    QDateTime date;
    std::optional<RenderFormat> format;   // proposals only
    std::optional<QUuid> blueprintID;     // proposals made with a blueprint only
    std::optional<QString> blueprintName;
    QList<QUuid> order;                   // the proposed cut; empty on renders
    QList<StyleClipDigest> clips;
    // Renders only: each lane's media in lane order, by the lane format's stored name.
    std::optional<QMap<QString, QList<QUuid>>> laneOrders;

    bool operator==(const StyleMemoryEvent&) const = default;

    static std::expected<StyleMemoryEvent, JsonError> fromJson(const QJsonValue& value);
};

template <>
struct EnumTraits<StyleMemoryEvent::Kind> {
    static constexpr EnumEntry<StyleMemoryEvent::Kind> entries[] = {
        {StyleMemoryEvent::Kind::proposal, "proposal", "Proposal"},
        {StyleMemoryEvent::Kind::render, "render", "Render"},
    };
};

// Absent fields are left out, never written as null.
QJsonObject toJson(const StyleMemoryEvent& event);
