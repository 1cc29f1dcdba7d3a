/*
 * Turns a media tag into a short code and a readable caption, and reads, writes and hashes it. The
 * caption comes from the most specific source that yields one: the room text, then the sub code's
 * table, then the zone's table.
 */
#include "Models/Listing/MediaTag.h"

#include <QHash>

#include <utility>

namespace {

// Each whitespace-separated word starts upper case and continues lower case.
QString capitalizedWords(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Only white space starts a new word: "primary BATH" becomes "Primary Bath", but "walk-in"
    // becomes "Walk-in".
    bool atWordStart = true;
    for (const QChar c : text) {
        if (c.isSpace()) {
            out.append(c);
            atWordStart = true;
            continue;
        }
        out.append(atWordStart ? c.toUpper() : c.toLower());
        atWordStart = false;
    }
    return out;
}

struct Caption {
    const char16_t* code;
    const char16_t* caption;
};

constexpr Caption subCaptions[] = {
    {u"PB", u"Primary Bath"},
    {u"PC", u"Primary Closet"},
    {u"LD", u"Dining"},
};

constexpr Caption zoneCaptions[] = {
    {u"E", u"Exterior"},
    {u"D", u"Aerial View"},
    {u"A", u"Entry"},
    {u"L", u"Living"},
    {u"K", u"Kitchen"},
    {u"P", u"Primary Suite"},
    {u"O", u"Outdoor Living"},
    {u"N", u"The Neighborhood"},
    {u"T", u"Twilight"},
    {u"V", u"The Views"},
    {u"W", u"Water & Land"},
    {u"G", u"The Gate"},
    {u"B", u"Barns & Improvements"},
};

// N is deduced from the table, so rows can be added without updating a count. Codes match exactly,
// letter case included.
template <std::size_t N>
std::optional<QString> lookUp(const Caption (&table)[N], const QString& code)
{
    for (const Caption& entry : table)
        if (code == QStringView(entry.code))
            return QString::fromUtf16(entry.caption);
    return std::nullopt;
}

template <class T>
size_t hashOptional(const std::optional<T>& value, size_t seed)
{
    // Presence is hashed along with the value, so an absent text and an empty one are fed in
    // differently, as equality also tells them apart.
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

}  // namespace

QString MediaTag::code() const
{
    // The sub code replaces the zone instead of following it: zone P with sub PB, index 3 and
    // orientation V gives "PB_03V".
    QString out = sub.value_or(zone);
    if (index)
        out += QString::asprintf("_%02lld", static_cast<long long>(*index));
    // An absent orientation compares unequal to the text, so nothing is appended for it.
    if (orientation == QStringLiteral("V"))
        out += u'V';
    return out;
}

std::optional<QString> MediaTag::captionText() const
{
    // An empty room text is treated like a missing one, so the codes still get their chance.
    if (room && !room->isEmpty())
        return capitalizedWords(*room);
    // A sub code missing from its table is not the end: zone P with an unlisted sub still gives
    // "Primary Suite". An unlisted zone gives no caption.
    if (sub) {
        if (auto caption = lookUp(subCaptions, *sub))
            return caption;
    }
    return lookUp(zoneCaptions, zone);
}

std::expected<MediaTag, JsonError> MediaTag::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    MediaTag tag;
    r.required(QStringLiteral("zone"), tag.zone);
    r.optional(QStringLiteral("sub"), tag.sub);
    r.optional(QStringLiteral("index"), tag.index);
    r.optional(QStringLiteral("room"), tag.room);
    r.optional(QStringLiteral("label"), tag.label);
    r.optional(QStringLiteral("orientation"), tag.orientation);
    r.required(QStringLiteral("source"), tag.source);
    r.required(QStringLiteral("confidence"), tag.confidence);
    return r.finish(std::move(tag));
}

QJsonObject toJson(const MediaTag& tag)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("zone"), tag.zone);
    Json::put(o, QStringLiteral("sub"), tag.sub);
    Json::put(o, QStringLiteral("index"), tag.index);
    Json::put(o, QStringLiteral("room"), tag.room);
    Json::put(o, QStringLiteral("label"), tag.label);
    Json::put(o, QStringLiteral("orientation"), tag.orientation);
    Json::put(o, QStringLiteral("source"), tag.source);
    Json::put(o, QStringLiteral("confidence"), tag.confidence);
    return o;
}

size_t qHash(const MediaTag& tag, size_t seed)
{
    // Each hash seeds the next, so the order of the fields matters: the same text in sub or in
    // room feeds the chain at a different step.
    seed = qHash(tag.zone, seed);
    seed = hashOptional(tag.sub, seed);
    seed = hashOptional(tag.index, seed);
    seed = hashOptional(tag.room, seed);
    seed = hashOptional(tag.label, seed);
    seed = hashOptional(tag.orientation, seed);
    return qHashMulti(seed, static_cast<int>(tag.source), tag.confidence);
}
