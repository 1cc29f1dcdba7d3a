/*
 * Decides when a contact counts as blank, and builds its card text and merge result on that one
 * test.
 */
#include "Models/Branding/ContactField.h"

#include "Models/Branding/ProfileText.h"
#include "Models/Common/RecordHash.h"

bool ContactField::isEmpty() const
{
    return ProfileText::isBlank(value);
}

std::optional<QString> ContactField::cardText() const
{
    // The switch and the blank test come first, so a field that is off yields none whatever its
    // value.
    if (!showOnCard || isEmpty())
        return std::nullopt;
    return ProfileText::cardText(value);
}

ContactField ContactField::merging(const ContactField& incoming) const
{
    // The winner is taken whole: a non-blank incoming value with its switch off also turns the
    // contact off.
    return incoming.isEmpty() ? *this : incoming;
}

std::expected<ContactField, JsonError> ContactField::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    ContactField f;
    r.required(QStringLiteral("value"), f.value);
    r.required(QStringLiteral("showOnCard"), f.showOnCard);
    return r.finish(std::move(f));
}

QJsonObject toJson(const ContactField& f)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("value"), f.value);
    Json::put(o, QStringLiteral("showOnCard"), f.showOnCard);
    return o;
}

size_t qHash(const ContactField& f, size_t seed)
{
    return RecordHash::combine(seed, f.value, f.showOnCard);
}
