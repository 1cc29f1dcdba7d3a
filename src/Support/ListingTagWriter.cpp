/*
 * Turns a shot tag into XMP properties, subject keywords and a part of a file name. One list of
 * name and value pairs feeds both the embedded properties and the sidecar's attributes, and one
 * list of tokens feeds the keywords of both, so a field added to either list reaches both forms.
 * Errors from finding the image type or writing the copy come back through one result, which the
 * public function logs and turns into false.
 */
#include "Support/ListingTagWriter.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Log.h"
#include "Platform/Xmp/Xmp.h"
#include "Support/AppPaths.h"
#include "Support/ListingTagFormat.h"

#include <QFileInfo>

#include <algorithm>

namespace ListingTagWriter {

namespace {

// Property name and value, in the order the embedded form writes them.
QList<std::pair<QString, QString>> properties(const MediaTag& tag)
{
    // Absent optional fields are left out, not written empty: a tag with just a zone and a code
    // gives three pairs, zone, code and orientation.
    QList<std::pair<QString, QString>> out;
    out.append({QStringLiteral("zone"), tag.zone});
    if (tag.sub)
        out.append({QStringLiteral("sub"), *tag.sub});
    if (tag.index)
        out.append({QStringLiteral("index"), QString::number(*tag.index)});
    out.append({QStringLiteral("code"), tag.code()});
    if (tag.room)
        out.append({QStringLiteral("room"), *tag.room});
    if (tag.label)
        out.append({QStringLiteral("label"), *tag.label});
    // A tag without an orientation is written as H, so this pair is always present.
    out.append({QStringLiteral("orientation"), tag.orientation.value_or(QStringLiteral("H"))});
    return out;
}

QString attribute(const QString& name, const QString& value)
{
    // The value sits between double quotes, where a raw quote would end the attribute early.
    // Callers pass plain text and leave the escaping to this line.
    return ListingTagFormat::kPrefix + u':' + name + QStringLiteral("=\"") + ListingTagFormat::escaped(value) + u'"';
}

}  // namespace

QStringList subjectTokens(const MediaTag& tag)
{
    // Tokens stay plain text here; the sidecar escapes them as it builds its list items, and doing
    // it here too would escape them twice.
    QStringList tokens = {QStringLiteral("zone:") + tag.zone, QStringLiteral("code:") + tag.code()};
    if (tag.room)
        tokens.append(QStringLiteral("room:") + *tag.room);
    return tokens;
}

namespace {

std::expected<void, ImageError> embedded(const MediaTag& tag, const QString& imagePath, const QString& destinationPath)
{
    const auto mimeType = Xmp::imageMimeType(imagePath);
    if (!mimeType)
        return std::unexpected(mimeType.error());

    XmpUpdate update;
    update.namespaces = {XmpNamespace{ListingTagFormat::kNamespaceUri, ListingTagFormat::kPrefix}};
    // A still tagged before keeps no property of its old tag that the new one lacks (an old
    // sub-code would otherwise come back with the new zone).
    update.clearedPrefixes = {ListingTagFormat::kPrefix};
    for (const auto& [name, value] : properties(tag))
        update.properties.append(XmpProperty{ListingTagFormat::kPrefix + u':' + name, {value}, false});
    if (*mimeType != QLatin1StringView("image/png"))
        update.properties.append(XmpProperty{QStringLiteral("dc:subject"), subjectTokens(tag), true});
    return Xmp::writeCopy(imagePath, destinationPath, update);
}

}  // namespace

bool embed(const MediaTag& tag, const QString& imagePath, const QString& destinationPath)
{
    auto written = embedded(tag, imagePath, destinationPath);
    if (!written)
        Log::warning(QStringLiteral("Quintara: couldn't write the shot tag into %1 — %2")
                         .arg(QFileInfo(destinationPath).fileName(), written.error().description()));
    return written.has_value();
}

QString sidecarXML(const MediaTag& tag)
{
    // The sidecar names the code right after the zone; otherwise the order is the embedded one.
    QList<std::pair<QString, QString>> ordered = properties(tag);
    // The code pair is appended unconditionally, so the search finds it and the index given to
    // move is valid. With zone, sub, index, code it moves from 3 to 1, giving zone, code, sub,
    // index.
    const auto code = std::find_if(ordered.begin(), ordered.end(),
                                   [](const auto& property) { return property.first == QLatin1StringView("code"); });
    ordered.move(code - ordered.begin(), 1);

    QStringList attributes;
    for (const auto& [name, value] : ordered)
        attributes.append(attribute(name, value));
    QString items;
    for (const QString& token : subjectTokens(tag))
        items += QStringLiteral("<rdf:li>") + ListingTagFormat::escaped(token) + QStringLiteral("</rdf:li>");

    // The attributes go in through one arg call with several arguments, which fills the markers in
    // a single pass, so a tag value that itself contains %1 is left alone.
    const QStringList lines = {
        QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"),
        QStringLiteral(" <rdf:RDF xmlns:rdf=\"%1\">").arg(ListingTagFormat::kRdfUri),
        QStringLiteral("  <rdf:Description xmlns:listingtag=\"%1\" xmlns:dc=\"%2\" %3>")
            .arg(ListingTagFormat::kNamespaceUri, ListingTagFormat::kDublinCoreUri, attributes.join(u' ')),
        QStringLiteral("   <dc:subject><rdf:Bag>%1</rdf:Bag></dc:subject>").arg(items),
        QStringLiteral("  </rdf:Description>"),
        QStringLiteral(" </rdf:RDF>"),
        QStringLiteral("</x:xmpmeta>"),
    };
    return lines.join(u'\n');
}

bool writeSidecar(const MediaTag& tag, const QString& deliveredFilePath)
{
    // The text carries no XML declaration, and XML without one is read as UTF-8, so the bytes have
    // to be UTF-8.
    auto written = AtomicFile::write(ListingTagFormat::sidecarPath(deliveredFilePath), sidecarXML(tag).toUtf8());
    if (!written)
        Log::warning(QStringLiteral("Quintara: couldn't write the tag sidecar — %1").arg(written.error().description()));
    return written.has_value();
}

QString deliveryName(int sequence, const std::optional<MediaTag>& tag, const QString& baseName, const QString& ext)
{
    QString name = QString::asprintf("%03d", sequence);
    if (tag) {
        // The cleaned code is tested, not the raw one, since cleaning may leave nothing and the
        // name would get an empty part. Sequence 7, code K1, base name front and extension jpg
        // give 007_K1_front.jpg.
        const QString code = AppPaths::safeFileComponent(tag->code());
        if (!code.isEmpty())
            name += u'_' + code;
    }
    return AppPaths::fittedName(name + u'_' + baseName, u'.' + ext);
}

}  // namespace ListingTagWriter
