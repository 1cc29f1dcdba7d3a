#include "Support/ListingTagReader.h"

#include "Platform/Stills/IsoBmff.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/Xmp/Xmp.h"
#include "Support/ListingTagFormat.h"
#include "Models/Listing/ReferenceCard.h"

#include <QRegularExpression>

#include <limits>

namespace ListingTagReader {

namespace {

// Group 1 of the first match, trimmed; none when there is no match, the group is empty after
// trimming, or the pattern does not compile.
std::optional<QString> firstMatch(const QString& text, const QString& pattern)
{
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return std::nullopt;
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString value = match.captured(1).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

std::optional<qint64> decimalIndex(const QString& text)
{
    static thread_local const QRegularExpression form(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<MediaTag> codeTag(const QString& code)
{
    return filenameTag(code + QStringLiteral(".x"));
}

std::optional<QString> field(const QHash<QString, QString>& fields, const char* name)
{
    const auto it = fields.constFind(QLatin1StringView(name));
    return it == fields.cend() ? std::nullopt : std::optional<QString>(*it);
}

// Failures are not reported: a file that is no still, or carries no tag, is simply untagged.
std::optional<QList<XmpProperty>> embeddedProperties(const QString& path)
{
    if (auto still = Xmp::readImage(path); still && !still->isEmpty())
        return *still;
    if (const auto packet = IsoBmff::findXmpPacket(path))
        if (auto properties = Xmp::parsePacket(*packet); properties && !properties->isEmpty())
            return *properties;
    return std::nullopt;
}

}  // namespace

std::optional<MediaTag> filenameTag(const QString& name)
{
    // Compiled expressions are kept per thread, since detection runs in background work.
    static thread_local const QRegularExpression code(
        QStringLiteral("(?<![A-Za-z0-9])(PB|LD|PC|RI|RO|RT|[EDALKPSFONXTMGWBVICR])_([0-9]{1,3})(V?)(?![0-9])"));
    const QRegularExpressionMatch match = code.match(ListingTagFormat::withoutLastExtension(name));
    if (!match.hasMatch())
        return std::nullopt;

    MediaTag tag;
    const QString found = match.captured(1);
    if (subCodes().contains(found)) {
        tag.zone = zoneForSub().value(found);
        tag.sub = found;
    } else {
        tag.zone = found;
    }
    tag.index = match.captured(2).toLongLong();
    tag.orientation = match.captured(3) == u'V' ? QStringLiteral("V") : QStringLiteral("H");
    tag.source = MediaTag::Source::filename;
    tag.confidence = 1.0;
    return tag;
}

namespace {

// Makes a tag of the listing-tag properties (by name) and the subject keywords a reader found.
std::optional<MediaTag> assemble(const QHash<QString, QString>& fields, const QStringList& subjects)
{
    std::optional<QString> zone = field(fields, "zone");
    std::optional<QString> sub = field(fields, "sub");
    if (sub && sub->isEmpty())
        sub.reset();
    std::optional<qint64> index;
    if (const auto text = field(fields, "index"))
        index = decimalIndex(*text);
    std::optional<QString> room = field(fields, "room");
    const std::optional<QString> label = field(fields, "label");
    std::optional<QString> orientation = field(fields, "orientation");

    std::optional<MediaTag> code;
    if (const auto text = field(fields, "code"))
        code = codeTag(*text);

    for (const QString& keyword : subjects) {
        // Split at the first colon that follows some text; both halves must be there.
        qsizetype start = 0;
        while (start < keyword.size() && keyword[start] == u':')
            ++start;
        const qsizetype colon = keyword.indexOf(u':', start);
        if (colon < 0 || colon + 1 == keyword.size())
            continue;
        const QString name = keyword.mid(start, colon - start);
        const QString value = keyword.mid(colon + 1);
        if (name == QLatin1StringView("zone") && !zone)
            zone = value;
        else if (name == QLatin1StringView("room") && !room)
            room = value;
        else if (name == QLatin1StringView("code") && !code)
            code = codeTag(value);
    }

    if (code) {
        if (!zone)
            zone = code->zone;
        if (!sub)
            sub = code->sub;
        if (!index)
            index = code->index;
        orientation = code->orientation;
    } else if (!zone) {
        return std::nullopt;
    }
    if (!zoneLetters().contains(*zone))
        return std::nullopt;

    MediaTag tag;
    tag.zone = *zone;
    tag.sub = sub;
    tag.index = index;
    tag.room = room;
    tag.label = label;
    tag.orientation = orientation.value_or(QStringLiteral("H"));
    tag.source = MediaTag::Source::xmp;
    tag.confidence = 1.0;
    return tag;
}

}  // namespace

namespace {

// Registered first, so the properties come back under our prefix whatever the file called it.
// Should that fail, the properties read under the file's own prefix, which is matched too.
void registerTagNamespace()
{
    (void)Xmp::registerNamespaces({XmpNamespace{ListingTagFormat::kNamespaceUri, ListingTagFormat::kPrefix}});
}

// The tag of the XMP properties a packet holds. A sidecar's values are trimmed, and one left
// empty counts as missing, as its text has always been read.
std::optional<MediaTag> tagOfProperties(const QList<XmpProperty>& properties, bool trimmed)
{
    const QString ownPrefix = ListingTagFormat::kPrefix + u':';
    const QString ownInside = u':' + ownPrefix;
    QHash<QString, QString> fields;
    QStringList subjects;
    for (const XmpProperty& property : properties) {
        if (property.path.startsWith(ownPrefix) || property.path.contains(ownInside)) {
            if (property.isArray || property.values.isEmpty())
                continue;
            const QString value = trimmed ? property.values.first().trimmed() : property.values.first();
            if (!trimmed || !value.isEmpty())
                fields.insert(property.path.section(u':', -1), value);
        } else if (property.path == QLatin1StringView("dc:subject")
                   || property.path.startsWith(QLatin1StringView("dc:subject["))) {
            subjects += property.values;
        }
    }
    return assemble(fields, subjects);
}

// A sidecar that is not well-formed XMP (typed by hand, or written without its namespace
// declarations) is looked through for the same properties as text. Every search here is linear
// in the text, and so is the unescaping of what it finds.
std::optional<MediaTag> scannedTag(const QString& text)
{
    QHash<QString, QString> fields;
    for (const QString& name : ListingTagFormat::propertyNames()) {
        const QString prefixed = QRegularExpression::escape(ListingTagFormat::kPrefix + u':' + name);
        std::optional<QString> value = firstMatch(text, prefixed + QStringLiteral("\\s*=\\s*\"([^\"]*)\""));
        if (!value)
            value = firstMatch(text, u'<' + prefixed + QStringLiteral(">([^<]*)</"));
        if (value)
            fields.insert(name, ListingTagFormat::unescaped(*value));
    }

    // The first subject block: from the first opening tag to the first closing tag after it.
    // Searched without a regular expression, so a file full of unclosed blocks stays linear.
    QStringList subjects;
    const QString open = QStringLiteral("<dc:subject>");
    const qsizetype blockStart = text.indexOf(open);
    const qsizetype blockEnd = blockStart < 0 ? -1 : text.indexOf(QStringLiteral("</dc:subject>"), blockStart + open.size());
    if (blockEnd >= 0) {
        static thread_local const QRegularExpression item(QStringLiteral("<rdf:li>([^<]*)</rdf:li>"));
        auto items = item.globalMatch(QStringView(text).mid(blockStart + open.size(), blockEnd - blockStart - open.size()));
        while (items.hasNext())
            subjects.append(ListingTagFormat::unescaped(items.next().captured(1)));
    }
    return assemble(fields, subjects);
}

}  // namespace

std::optional<MediaTag> embeddedXMPTag(const QString& path)
{
    registerTagNamespace();
    const std::optional<QList<XmpProperty>> properties = embeddedProperties(path);
    if (!properties)
        return std::nullopt;
    return tagOfProperties(*properties, false);
}

std::optional<MediaTag> sidecarTag(const QString& path)
{
    const QString sidecar = ListingTagFormat::sidecarPath(path);
    const auto bytes = RegularFile::readAll(sidecar, kMaxSidecarBytes);
    if (!bytes)
        return std::nullopt;
    // Read as XMP, so every valid form of the properties counts: another prefix bound to our
    // namespace, element or attribute, either quote.
    registerTagNamespace();
    if (const auto properties = Xmp::parsePacket(*bytes))
        return tagOfProperties(*properties, true);
    return scannedTag(QString::fromUtf8(*bytes));
}

const QSet<QString>& zoneLetters()
{
    static const QSet<QString> letters(ReferenceCard::zoneOrder().begin(), ReferenceCard::zoneOrder().end());
    return letters;
}

const QSet<QString>& subCodes()
{
    static const QSet<QString> codes = [] {
        QSet<QString> out;
        for (const ReferenceCard::CodeEntry& entry : ReferenceCard::subCodes())
            out.insert(entry.code);
        return out;
    }();
    return codes;
}

const QHash<QString, QString>& zoneForSub()
{
    static const QHash<QString, QString> zones = {
        {QStringLiteral("PB"), QStringLiteral("P")}, {QStringLiteral("PC"), QStringLiteral("P")},
        {QStringLiteral("LD"), QStringLiteral("L")}, {QStringLiteral("RI"), QStringLiteral("R")},
        {QStringLiteral("RO"), QStringLiteral("R")}, {QStringLiteral("RT"), QStringLiteral("R")},
    };
    return zones;
}

const QHash<QString, QStringList>& roomsByZone()
{
    static const QHash<QString, QStringList> rooms = {
        {QStringLiteral("E"), {QStringLiteral("front"), QStringLiteral("back"), QStringLiteral("side")}},
        {QStringLiteral("S"),
         {QStringLiteral("bedroom"), QStringLiteral("bathroom"), QStringLiteral("office"), QStringLiteral("laundry"),
          QStringLiteral("garage"), QStringLiteral("loft"), QStringLiteral("den"), QStringLiteral("media room")}},
        {QStringLiteral("F"),
         {QStringLiteral("fireplace"), QStringLiteral("pool"), QStringLiteral("wine cellar"), QStringLiteral("gym"),
          QStringLiteral("sauna"), QStringLiteral("elevator")}},
        {QStringLiteral("O"),
         {QStringLiteral("patio"), QStringLiteral("deck"), QStringLiteral("pool"), QStringLiteral("yard"),
          QStringLiteral("garden"), QStringLiteral("courtyard")}},
        {QStringLiteral("C"),
         {QStringLiteral("lobby"), QStringLiteral("reception"), QStringLiteral("showroom"), QStringLiteral("office"),
          QStringLiteral("loading dock")}},
    };
    return rooms;
}

}  // namespace ListingTagReader
