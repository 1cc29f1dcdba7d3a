/*
 * Maps one style memory event to a JSON object and back, with the same keys in both directions.
 * The clips inside it are digests with a JSON form of their own.
 */
#include "Support/StyleMemoryEvent.h"

// Kind, date, order and clips must be present for either kind of event; the rest may be absent,
// since a render names no single format or blueprint and a proposal has no lane orders.
std::expected<StyleMemoryEvent, JsonError> StyleMemoryEvent::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    StyleMemoryEvent event;
    r.required(QStringLiteral("kind"), event.kind);
    r.required(QStringLiteral("date"), event.date);
    r.optional(QStringLiteral("format"), event.format);
    r.optional(QStringLiteral("blueprintID"), event.blueprintID);
    r.optional(QStringLiteral("blueprintName"), event.blueprintName);
    r.required(QStringLiteral("order"), event.order);
    r.required(QStringLiteral("clips"), event.clips);
    r.optional(QStringLiteral("laneOrders"), event.laneOrders);
    return r.finish(std::move(event));
}

// Lines already stored are read back by these key names, so renaming one makes older events lose
// that field or fail to read.
QJsonObject toJson(const StyleMemoryEvent& event)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("kind"), event.kind);
    Json::put(o, QStringLiteral("date"), event.date);
    Json::put(o, QStringLiteral("format"), event.format);
    Json::put(o, QStringLiteral("blueprintID"), event.blueprintID);
    Json::put(o, QStringLiteral("blueprintName"), event.blueprintName);
    Json::put(o, QStringLiteral("order"), event.order);
    Json::put(o, QStringLiteral("clips"), event.clips);
    Json::put(o, QStringLiteral("laneOrders"), event.laneOrders);
    return o;
}
