/*
 * Reads and rewrites the metadata of stills through Exiv2 and answers in compact JSON, either a
 * result or an error object. The entry points check their input before the library parses it, then
 * work inside exiv2Guarded, which sets the library up and turns its exceptions into answers. Files
 * reach Exiv2 as a mapping of a descriptor that is already open. Reading flattens the XMP to its
 * top-level properties; writing edits the image in memory and then copies the finished bytes to a
 * second descriptor.
 */
#include "StillRead/StillTags.h"

#include "Platform/Gzip.h"
#include "Platform/Files/OpenedFile.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/Xmp/StillXmpCheck.h"
#include "Platform/Xmp/XmpCrowding.h"
#include "Platform/Xmp/XmpReferences.h"
#include "Platform/Xmp/XmpWire.h"

#include <QFile>
#include <QJsonDocument>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/mman.h>
#include <unistd.h>

namespace {

void quietExiv2(int, const char*) {}

void initializeOnce()
{
    // A plain flag without a lock: two threads must not make the first call at the same time.
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    // What the library finds wrong with an outside file goes back in the answer.
    Exiv2::LogMsg::setHandler(quietExiv2);
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
    // Switches on Exiv2's support for ISO base media files, the container of HEIC and AVIF.
    Exiv2::enableBMFF(true);
}

ImageError::Code codeOf(int exiv2Code)
{
    switch (exiv2Code) {
    case Exiv2::kerDataSourceOpenFailed:
    case Exiv2::kerFileOpenFailed:
        return ImageError::Code::openFailed;
    // Too few bytes to tell the type: the file is opened already, so it is not an image.
    case Exiv2::kerInputDataReadFailed:
    case Exiv2::kerNotAnImage:
    case Exiv2::kerNotAJpeg:
    case Exiv2::kerFileContainsUnknownImageType:
    case Exiv2::kerUnsupportedImageType:
    case Exiv2::kerNoImageInInputData:
        return ImageError::Code::notAnImage;
    case Exiv2::kerImageWriteFailed:
        return ImageError::Code::encodeFailed;
    default:
        return ImageError::Code::decodeFailed;
    }
}

QByteArray jsonText(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray errorText(const ImageError& error)
{
    return jsonText(XmpWire::errorJson(error));
}

// Whatever the library throws comes back as an error with its own message.
template <class Fn>
QByteArray exiv2Guarded(Fn&& fn)
{
    try {
        initializeOnce();
        return fn();
    } catch (const Exiv2::AnyError& error) {
        return errorText(ImageError{codeOf(error.code()), {}, QString::fromUtf8(error.what()).trimmed()});
    } catch (const std::bad_alloc&) {
        // Running out of memory is passed on to the caller, not turned into an answer. This
        // handler has to stand before the one for std::exception, which would catch it as well.
        throw;
    } catch (const std::exception& error) {
        return errorText(ImageError{ImageError::Code::decodeFailed, {}, QString::fromUtf8(error.what()).trimmed()});
    } catch (...) {
        return errorText(ImageError{ImageError::Code::decodeFailed, {}, QStringLiteral("the metadata library failed")});
    }
}

std::string toStd(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString fromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Movies are read through the program's own box walker; the library's movie parsers are never
// handed outside files. (The library's numbers for RIFF, Matroska, QuickTime and ASF.)
bool isMovieType(int type)
{
    constexpr int kRiff = 20, kMatroska = 21, kQuickTime = 22, kAsf = 24;
    return type == kRiff || type == kMatroska || type == kQuickTime || type == kAsf;
}

bool isArrayType(Exiv2::TypeId type)
{
    return type == Exiv2::xmpBag || type == Exiv2::xmpSeq || type == Exiv2::xmpAlt;
}

QString namespaceOf(const std::string& prefix)
{
    // Exiv2 throws for a prefix it has no namespace for; the property is then reported with an
    // empty URI instead of failing the whole answer.
    try {
        return fromStd(Exiv2::XmpProperties::ns(prefix));
    } catch (...) {
        return {};
    }
}

QJsonArray topLevelProperties(const Exiv2::XmpData& data)
{
    QList<XmpWire::Tagged> out;
    for (const Exiv2::Xmpdatum& datum : data) {
        // The cap counts properties kept, not entries walked, so skipped ones use up none of it.
        if (out.size() >= Xmp::kMaxProperties)
            break;
        const std::string name = datum.tagName();
        // Exiv2 lists the inside of structures and arrays as entries of their own, with names like
        // "Size/stDim:w" or "Items[1]". Skipping those leaves the top level.
        if (name.find_first_of("/[") != std::string::npos)
            continue;
        const auto* value = dynamic_cast<const Exiv2::XmpValue*>(&datum.value());
        // An entry that only announces a structure has no text of its own.
        if (!value || value->xmpStruct() != Exiv2::XmpValue::xsNone)
            continue;

        XmpWire::Tagged tagged;
        tagged.property.path = fromStd(datum.groupName()) + u':' + fromStd(name);
        tagged.uri = namespaceOf(datum.groupName());
        const Exiv2::TypeId type = datum.typeId();
        if (isArrayType(type)) {
            tagged.property.isArray = true;
            // The same cap bounds the items of a single array.
            const long count = std::min<long>(datum.count(), long(Xmp::kMaxProperties));
            for (long i = 0; i < count; ++i)
                tagged.property.values.append(fromStd(datum.toString(i)));
        } else if (type == Exiv2::xmpText) {
            tagged.property.values.append(fromStd(datum.toString()));
        } else {
            continue;  // language alternatives and other shapes carry no plain text
        }
        out.append(std::move(tagged));
    }
    return XmpWire::propertiesJson(out);
}

void registerAll(const QList<XmpNamespace>& namespaces)
{
    // Must run before an XmpKey is built with one of these prefixes, because Exiv2 throws on a
    // prefix it does not know.
    for (const XmpNamespace& ns : namespaces)
        Exiv2::XmpProperties::registerNs(toStd(ns.uri), toStd(ns.prefix));
}

using ImagePtr = std::unique_ptr<Exiv2::Image>;

// The library reads a file's bytes mapped from the descriptor the reader opened before it was
// confined: a confined reader may open no file, its input's /proc/self/fd name included. The
// mapping lives as long as this process, which reads one still.
ImagePtr openMapped(int descriptor, qint64 size)
{
    // mmap refuses a length of zero, so an empty file goes to the library as an empty buffer.
    if (size <= 0)
        return Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(""), 0);
    void* bytes = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (bytes == MAP_FAILED)
        throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, "its descriptor", std::strerror(errno));
    return Exiv2::ImageFactory::open(static_cast<const Exiv2::byte*>(bytes), long(size));
}

std::expected<ImagePtr, ImageError> stillOrRefusal(ImagePtr image)
{
    if (!image)
        return std::unexpected(ImageError{ImageError::Code::notAnImage, {}, {}});
    // The type is known from opening alone, so a movie is turned away before readMetadata would
    // parse it.
    if (isMovieType(image->imageType()))
        return std::unexpected(ImageError{ImageError::Code::notAnImage, {}, QStringLiteral("a movie, not a still")});
    return image;
}

// The library decodes a still's packet through a toolkit that misreads hex character
// references; a packet that holds any is decoded again with them written in decimal.
void readReferencesRight(Exiv2::XmpData& data, const std::string& packet)
{
    // For example "&#x41;" becomes "&#65;". Decoding replaces what the data held; a packet without
    // hex references is left as first decoded.
    if (const auto decimal = XmpReferences::decimal(packet))
        Exiv2::XmpParser::decode(data, *decimal);
}

quint32 tagsBig32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // Going through unsigned char keeps bytes above 127 from turning negative; 00 00 01 02 gives
    // 258.
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]);
}

// The XMP packet of a PNG's "XML:com.adobe.xmp" text, inflated as far as a packet may go. The
// library gives up on compressed text that inflates past 128 KB, which a long editing history
// passes; none when the PNG holds no such text.
std::optional<std::string> pngPacket(const OpenedFile& file)
{
    char head[8];
    if (file.readAt(0, head, 8) != 8 || std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0)
        return std::nullopt;
    // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes
    // is the smallest one.
    for (qint64 at = 8; at + 12 <= file.size();) {
        char header[8];
        if (file.readAt(at, header, 8) != 8)
            break;
        const qint64 length = tagsBig32(header);
        const std::string_view type(header + 4, 4);
        const qint64 dataAt = at + 8;
        // Moved on before the tests, so that a continue goes to the next chunk. The length cannot
        // be negative, so the loop always advances: 13 data bytes at offset 8 lead to 33.
        at += 12 + length;
        if (type == "IEND")
            break;
        // The length comes from the file, so it is bounded before a buffer of that size is
        // allocated.
        if (type != "iTXt" || length > 4 * Xmp::kMaxPacketBytes)
            continue;
        QByteArray data(length, Qt::Uninitialized);
        if (file.readAt(dataAt, data.data(), length) != length)
            break;
        const qsizetype keyEnd = data.indexOf('\0');
        // Two bytes must follow the keyword's terminator: the compression flag and the compression
        // method.
        if (keyEnd < 0 || data.left(keyEnd) != "XML:com.adobe.xmp" || data.size() < keyEnd + 3)
            continue;
        const bool compressed = data[keyEnd + 1] == 1;
        // The language tag and the translated keyword follow, each ending in a zero byte. The
        // keyword's terminator is at 17, so the flag is at 18 and the language starts at 20; with
        // both fields empty the text begins at 22.
        const qsizetype language = data.indexOf('\0', keyEnd + 3);
        const qsizetype translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
        if (translated < 0)
            continue;
        const QByteArrayView text(data.constData() + translated + 1, data.size() - translated - 1);
        if (!compressed)
            return std::string(text.data(), size_t(text.size()));
        auto inflated = Gzip::inflate(text, Xmp::kMaxPacketBytes, Gzip::Framing::zlib);
        // A packet that does not inflate within the limit counts as none, and the caller then
        // reports the library's own error.
        if (!inflated)
            return std::nullopt;
        return inflated->toStdString();
    }
    return std::nullopt;
}

QString capturedAt(const Exiv2::ExifData& exif)
{
    const auto found = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    // The tag's text is passed on unparsed; a photo without the tag gives an empty string.
    return found == exif.end() ? QString() : QString::fromStdString(found->toString()).trimmed();
}

}  // namespace

namespace StillTags {

QByteArray ofStill(const OpenedFile& file)
{
    if (auto checked = StillXmpCheck::check(file); !checked)
        return errorText(checked.error());
    return exiv2Guarded([&]() -> QByteArray {
        auto image = stillOrRefusal(ImagePtr(openMapped(file.descriptor(), file.size()).release()));
        if (!image)
            return errorText(image.error());
        QJsonObject answer{{QStringLiteral("mime"), fromStd((*image)->mimeType())}};
        try {
            (*image)->readMetadata();
        } catch (const Exiv2::AnyError& error) {
            // A PNG whose compressed packet is longer than the library inflates is read here.
            const auto packet = pngPacket(file);
            // Rethrows the library's original error, which exiv2Guarded turns into the answer.
            if (!packet)
                throw;
            // This packet was inflated here, so its property count is checked before the toolkit
            // parses it.
            if (XmpCrowding::tooCrowded(packet->data(), qsizetype(packet->size())))
                return errorText(ImageError{ImageError::Code::tooLarge, {}, QStringLiteral("the XMP packet holds too many properties")});
            Exiv2::XmpData data;
            if (Exiv2::XmpParser::decode(data, XmpReferences::decimal(*packet).value_or(*packet)) != 0)
                throw;
            // The library's read did not finish, so this answer carries no "date".
            answer.insert(QStringLiteral("xmp"), topLevelProperties(data));
            return jsonText(answer);
        }
        if ((*image)->xmpPacket().size() > size_t(Xmp::kMaxPacketBytes))
            return errorText(ImageError{ImageError::Code::tooLarge, {}, QStringLiteral("the XMP packet is too large")});
        Exiv2::XmpData& data = (*image)->xmpData();
        readReferencesRight(data, data.xmpPacket());
        answer.insert(QStringLiteral("date"), capturedAt((*image)->exifData()));
        answer.insert(QStringLiteral("xmp"), topLevelProperties(data));
        return jsonText(answer);
    });
}

QByteArray ofPacket(const QByteArray& packet)
{
    qsizetype length = packet.size();
    // Packets can be padded with zero bytes, which are no part of the XML; "abc" followed by two
    // zeros is read as three bytes.
    while (length > 0 && packet.at(length - 1) == '\0')
        --length;
    if (XmpCrowding::tooCrowded(packet.constData(), length))
        return errorText(ImageError{ImageError::Code::tooLarge, {}, QStringLiteral("the XMP packet holds too many properties")});
    return exiv2Guarded([&]() -> QByteArray {
        const std::string_view text(packet.constData(), size_t(length));
        Exiv2::XmpData data;
        if (Exiv2::XmpParser::decode(data, XmpReferences::decimal(text).value_or(std::string(text))) != 0)
            return errorText(ImageError{ImageError::Code::decodeFailed, {}, QStringLiteral("the XMP packet is malformed")});
        return jsonText(QJsonObject{{QStringLiteral("xmp"), topLevelProperties(data)}});
    });
}

QByteArray write(const OpenedFile& file, int writable, const QByteArray& updateText)
{
    // Text that is not a JSON object becomes an empty one before it is turned into an update.
    const XmpUpdate update = XmpWire::updateOf(QJsonDocument::fromJson(updateText).object());
    // The copy is checked as its source would be before the library reads it.
    if (auto checked = StillXmpCheck::check(file); !checked)
        return errorText(checked.error());
    return exiv2Guarded([&]() -> QByteArray {
        registerAll(update.namespaces);
        auto image = stillOrRefusal(ImagePtr(openMapped(file.descriptor(), file.size()).release()));
        if (!image)
            return errorText(image.error());
        (*image)->readMetadata();
        Exiv2::XmpData& data = (*image)->xmpData();
        readReferencesRight(data, data.xmpPacket());
        // Clearing comes before setting, so a property of a cleared prefix that is also in the
        // update ends up with its new value while its neighbours go.
        for (const QString& prefix : update.clearedPrefixes) {
            const std::string group = toStd(prefix);
            for (auto it = data.begin(); it != data.end();) {
                // Erasing invalidates the iterator, so the loop goes on from the one that erase
                // returns.
                if (it->groupName() == group)
                    it = data.erase(it);
                else
                    ++it;
            }
        }
        for (const XmpProperty& property : update.properties) {
            const qsizetype colon = property.path.indexOf(u':');
            // Rejects a path without a colon or with nothing before it; "dc:title" becomes the key
            // "Xmp.dc.title". The throw comes before anything is written, so the file keeps its
            // bytes.
            if (colon <= 0)
                throw Exiv2::Error(Exiv2::kerInvalidKey, toStd(property.path));
            const Exiv2::XmpKey key("Xmp." + toStd(property.path.left(colon)) + "." + toStd(property.path.mid(colon + 1)));
            // Adding appends and does not replace, so without this removal the key would be there
            // twice.
            auto old = data.findKey(key);
            if (old != data.end())
                data.erase(old);
            if (property.isArray) {
                // Arrays are written as unordered bags, whatever kind the old value was; each read
                // appends one item.
                Exiv2::XmpArrayValue bag(Exiv2::xmpBag);
                for (const QString& item : property.values)
                    bag.read(toStd(item));
                data.add(key, &bag);
            } else {
                // An empty value list yields an empty text, not an error.
                Exiv2::XmpTextValue text(toStd(property.values.value(0)));
                data.add(key, &text);
            }
        }
        (*image)->writeMetadata();
        // The library wrote the new file in memory; it replaces the staged copy's bytes, which
        // the program moves into place only when this answers that all went well.
        Exiv2::BasicIo& written = (*image)->io();
        // Taken after writeMetadata, which has by then replaced the image's contents with the
        // rewritten file.
        const long size = written.size();
        const Exiv2::byte* bytes = size > 0 ? written.mmap(false) : nullptr;
        // Cutting the file first keeps old bytes from trailing after a shorter result. It must
        // follow writeMetadata: if this descriptor names the mapped file, the mapping's pages
        // cannot be read after the cut.
        if (::ftruncate(writable, 0) != 0)
            return errorText(ImageError{ImageError::Code::encodeFailed, {}, QString::fromLocal8Bit(std::strerror(errno))});
        for (long done = 0; done < size;) {
            // pwrite may take fewer bytes than offered, so the loop resumes at the count done so
            // far. An interrupted call is repeated; a result of zero ends in an error, as retrying
            // could go on forever.
            const ssize_t put = ::pwrite(writable, bytes + done, size_t(size - done), off_t(done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return errorText(ImageError{ImageError::Code::encodeFailed, {}, QString::fromLocal8Bit(std::strerror(errno))});
            done += put;
        }
        // An empty object is the sign of success.
        return jsonText(QJsonObject{});
    });
}

}  // namespace StillTags
