#include "Platform/Xmp/Xmp.h"

#include "Platform/Files/OpenedFile.h"
#include "Platform/Files/StagedFile.h"
#include "Platform/Stills/StillReadProcess.h"
#include "Platform/Xmp/XmpWire.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include <mutex>

namespace Xmp {

namespace {

// The prefixes this program names namespaces by; a property read is named by the one registered
// for its namespace, whatever the file called it.
std::mutex& namespacesTurn()
{
    static std::mutex turn;
    return turn;
}

QHash<QString, QString>& prefixesByUri()
{
    static auto* held = new QHash<QString, QString>;
    return *held;
}

ImageError fromFileError(const FileError& error)
{
    const bool reading = error.operation == QLatin1StringView("read");
    return ImageError{reading ? ImageError::Code::openFailed : ImageError::Code::encodeFailed, error.path, error.reason};
}

std::expected<OpenedFile, ImageError> openOutside(const QString& path)
{
    auto file = OpenedFile::open(path);
    if (!file)
        return std::unexpected(fromFileError(file.error()));
    return std::move(*file);
}

// The reader's answer as JSON, or why there is none.
std::expected<QJsonObject, ImageError> answerOf(const QByteArray& text, const QString& path)
{
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, path, QStringLiteral("its reader gave no usable answer")});
    const QJsonObject object = document.object();
    if (auto error = XmpWire::errorOf(object, path))
        return std::unexpected(*error);
    return object;
}

QList<XmpProperty> namedProperties(const QJsonArray& array)
{
    QList<XmpProperty> out;
    const std::lock_guard lock(namespacesTurn());
    for (XmpWire::Tagged& tagged : XmpWire::propertiesOf(array)) {
        if (const auto prefix = prefixesByUri().constFind(tagged.uri); prefix != prefixesByUri().cend()) {
            const qsizetype colon = tagged.property.path.indexOf(u':');
            tagged.property.path = *prefix + tagged.property.path.mid(colon);
        }
        out.append(std::move(tagged.property));
    }
    return out;
}

// What the still reader read of the file's tags.
std::expected<QJsonObject, ImageError> stillAnswer(const QString& path)
{
    const auto file = openOutside(path);
    if (!file)
        return std::unexpected(file.error());
    auto facts = StillReadProcess::facts(*file, StillReadProcess::Formats::photos);
    if (!facts)
        return std::unexpected(facts.error());
    if (facts->vector)
        return std::unexpected(ImageError{ImageError::Code::notAnImage, path, QStringLiteral("it is no photo")});
    return answerOf(facts->tags, path);
}

}  // namespace

std::expected<void, ImageError> registerNamespaces(const QList<XmpNamespace>& namespaces)
{
    const std::lock_guard lock(namespacesTurn());
    for (const XmpNamespace& ns : namespaces)
        prefixesByUri().insert(ns.uri, ns.prefix);
    return {};
}

std::expected<QList<XmpProperty>, ImageError> readImage(const QString& path)
{
    auto answer = stillAnswer(path);
    if (!answer)
        return std::unexpected(answer.error());
    return namedProperties(answer->value(QStringLiteral("xmp")).toArray());
}

std::expected<QString, ImageError> exifDateTimeOriginal(const QString& path)
{
    auto answer = stillAnswer(path);
    if (!answer)
        return std::unexpected(answer.error());
    return answer->value(QStringLiteral("date")).toString();
}

std::expected<QList<XmpProperty>, ImageError> parsePacket(const QByteArray& packet)
{
    if (packet.size() > kMaxPacketBytes)
        return std::unexpected(ImageError{ImageError::Code::tooLarge, {}, QStringLiteral("the XMP packet is too large")});
    qsizetype length = packet.size();
    while (length > 0 && packet.at(length - 1) == '\0')
        --length;
    if (length == 0)
        return std::unexpected(ImageError{ImageError::Code::invalidRequest, {}, QStringLiteral("the XMP packet is empty")});
    auto text = StillReadProcess::packetTags(packet.left(length));
    if (!text)
        return std::unexpected(text.error());
    auto answer = answerOf(*text, {});
    if (!answer)
        return std::unexpected(answer.error());
    return namedProperties(answer->value(QStringLiteral("xmp")).toArray());
}

std::expected<QString, ImageError> imageMimeType(const QString& path)
{
    auto answer = stillAnswer(path);
    if (!answer)
        return std::unexpected(answer.error());
    return answer->value(QStringLiteral("mime")).toString();
}

std::expected<void, ImageError> writeCopy(const QString& source, const QString& destination, const XmpUpdate& update)
{
    // The copy keeps the source's permissions, and its owner may always change it again.
    AtomicFile::Options options;
    options.permissions = QFileInfo(source).permissions() | QFileDevice::WriteOwner;
    {
        const auto file = openOutside(source);
        if (!file)
            return std::unexpected(file.error());
    }
    auto staged = StagedFile::create(destination, options);
    if (!staged)
        return std::unexpected(fromFileError(staged.error()));
    if (auto copied = staged->append(source); !copied)
        return std::unexpected(fromFileError(copied.error()));

    // The metadata library rewrites the staged copy in the still reader; what it says about that
    // copy is said about the source.
    auto written = StillReadProcess::writeTags(staged->path(), QJsonDocument(XmpWire::updateJson(update)).toJson(QJsonDocument::Compact));
    if (!written)
        return std::unexpected(ImageError{written.error().code, source, written.error().detail});
    if (auto answer = answerOf(*written, source); !answer)
        return std::unexpected(answer.error());
    if (auto committed = staged->commit(); !committed)
        return std::unexpected(fromFileError(committed.error()));
    return {};
}

}  // namespace Xmp
