/*
 * Converts UUIDs and time points to text and back: the writers normalise to upper case or UTC, and
 * the parsers return nullopt for text they do not accept.
 */
#include "Platform/TextForms.h"

namespace TextForms {

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool dashPosition = (i == 8 || i == 13 || i == 18 || i == 23);
        if (dashPosition ? c != u'-' : !isxdigit(c.toLatin1()) || c.unicode() > 0x7f)
            return std::nullopt;
    }
    const QUuid id = QUuid::fromString(text);
    // A null id comes back both from a failed parse and from the all-zero text, so the text itself
    // tells the two apart.
    if (id.isNull() && text != u"00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    return id;
}

QString isoDateText(const QDateTime& when)
{
    QDateTime utc = when.toUTC();
    utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
    return utc.toString(Qt::ISODate);
}

std::optional<QDateTime> dateFromIsoText(QStringView text)
{
    if (!text.contains(u'T'))
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // A time without a zone is taken as UTC, never as this machine's local time.
    const QStringView timePart = text.mid(text.indexOf(u'T'));
    // Searched only from the 'T' on, since the dashes in 2025-01-01 would pass for an offset.
    // Setting the spec keeps the clock reading: 10:00 becomes 10:00Z.
    if (!timePart.contains(u'Z') && !timePart.contains(u'+') && !timePart.contains(u'-'))
        parsed.setTimeSpec(Qt::UTC);
    return parsed.toUTC();
}

}  // namespace TextForms
