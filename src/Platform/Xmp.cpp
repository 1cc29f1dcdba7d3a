#include "Platform/Xmp.h"

#include "Platform/Log.h"
#include "Platform/OpenedFile.h"
#include "Platform/RegularFile.h"
#include "Platform/StagedFile.h"
#include "Platform/StillXmpCheck.h"
#include "Platform/XmpCrowding.h"
#include "Platform/XmpReferences.h"

#include <QFile>
#include <QFileInfo>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <memory>
#include <mutex>

namespace Xmp {

namespace {

// Exiv2 keeps process-wide registries (namespaces, the XMP toolkit) that are not safe to use
// from several threads at once, so every call into it holds this lock.
std::mutex& exiv2Mutex()
{
    static std::mutex mutex;
    return mutex;
}

void forwardExiv2Message(int level, const char* message)
{
    if (level >= Exiv2::LogMsg::error)
        Log::debug(QStringLiteral("Quintara: metadata library: %1").arg(QString::fromUtf8(message).trimmed()));
}

// Call with the lock held.
void initializeLocked()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    Exiv2::LogMsg::setHandler(forwardExiv2Message);
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::error);
    Exiv2::XmpParser::initialize();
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

// Every call into Exiv2 goes through here: it holds the lock, and whatever the library throws
// comes back as an ImageError about path with the library's own message.
template <class Fn>
auto exiv2Guarded(const QString& path, Fn&& fn) -> decltype(fn())
{
    std::lock_guard lock(exiv2Mutex());
    try {
        initializeLocked();
        return fn();
    } catch (const Exiv2::AnyError& error) {
        return std::unexpected(ImageError{codeOf(error.code()), path, QString::fromUtf8(error.what()).trimmed()});
    } catch (const std::exception& error) {
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, path, QString::fromUtf8(error.what()).trimmed()});
    } catch (...) {
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, path, QStringLiteral("the metadata library failed")});
    }
}

ImageError fromFileError(const FileError& error)
{
    const bool reading = error.operation == QLatin1StringView("read");
    return ImageError{reading ? ImageError::Code::openFailed : ImageError::Code::encodeFailed, error.path, error.reason};
}

std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::string toStd(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString fromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Movies are read through our own box walker; Exiv2's movie parsers are never handed outside files.
// (Exiv2's numbers for RIFF, Matroska, QuickTime and ASF; their headers do not stand alone.)
bool isMovieType(int type)
{
    constexpr int kRiff = 20, kMatroska = 21, kQuickTime = 22, kAsf = 24;
    return type == kRiff || type == kMatroska || type == kQuickTime || type == kAsf;
}

bool isArrayType(Exiv2::TypeId type)
{
    return type == Exiv2::xmpBag || type == Exiv2::xmpSeq || type == Exiv2::xmpAlt;
}

QList<XmpProperty> topLevelProperties(const Exiv2::XmpData& data)
{
    QList<XmpProperty> out;
    for (const Exiv2::Xmpdatum& datum : data) {
        if (out.size() >= kMaxProperties)
            break;
        const std::string name = datum.tagName();
        if (name.find_first_of("/[") != std::string::npos)
            continue;
        const auto* value = dynamic_cast<const Exiv2::XmpValue*>(&datum.value());
        if (!value || value->xmpStruct() != Exiv2::XmpValue::xsNone)
            continue;

        XmpProperty property;
        property.path = fromStd(datum.groupName()) + u':' + fromStd(name);
        const Exiv2::TypeId type = datum.typeId();
        if (isArrayType(type)) {
            property.isArray = true;
            const long count = std::min<long>(datum.count(), long(kMaxProperties));
            for (long i = 0; i < count; ++i)
                property.values.append(fromStd(datum.toString(i)));
        } else if (type == Exiv2::xmpText) {
            property.values.append(fromStd(datum.toString()));
        } else {
            continue;  // language alternatives and other shapes carry no plain text
        }
        out.append(std::move(property));
    }
    return out;
}

// Call with the lock held. Each namespace is registered once; registering again would only
// make Exiv2 rebuild its entry.
void registerLocked(const QList<XmpNamespace>& namespaces)
{
    static QList<XmpNamespace> registered;
    for (const XmpNamespace& ns : namespaces) {
        if (registered.contains(ns))
            continue;
        Exiv2::XmpProperties::registerNs(toStd(ns.uri), toStd(ns.prefix));
        registered.append(ns);
    }
}

using ImagePtr = std::unique_ptr<Exiv2::Image>;

std::expected<ImagePtr, ImageError> stillOrRefusal(ImagePtr image, const QString& path)
{
    if (!image)
        return std::unexpected(ImageError{ImageError::Code::notAnImage, path, {}});
    if (isMovieType(image->imageType()))
        return std::unexpected(ImageError{ImageError::Code::notAnImage, path, QStringLiteral("a movie, not a still")});
    return image;
}

// A still from outside, read from its one opened descriptor. Exiv2 opens whatever name it is
// given, and a pipe would hold it (and its lock) forever; the descriptor's own name under
// /proc/self/fd opens the very file already checked, whatever the path names by now. Call inside
// the guard; `file` stays open while the image is used.
std::expected<ImagePtr, ImageError> openStill(const OpenedFile& file)
{
    const std::string own = "/proc/self/fd/" + std::to_string(file.descriptor());
    return stillOrRefusal(ImagePtr(Exiv2::ImageFactory::open(own).release()), file.path());
}

// Our own staged copy, which nobody else names. Call inside the guard.
std::expected<ImagePtr, ImageError> openStill(const QString& path)
{
    if (auto regular = RegularFile::check(path); !regular)
        return std::unexpected(fromFileError(regular.error()));
    return stillOrRefusal(ImagePtr(Exiv2::ImageFactory::open(nativePath(path)).release()), path);
}

std::expected<OpenedFile, ImageError> openOutside(const QString& path)
{
    auto file = OpenedFile::open(path);
    if (!file)
        return std::unexpected(fromFileError(file.error()));
    return std::move(*file);
}

// Exiv2 decodes a still's packet as it reads the file, through a toolkit that misreads hex
// character references; a packet that holds any is decoded again with them written in decimal.
// Call inside the guard, after readMetadata.
void readReferencesRight(Exiv2::Image& image)
{
    Exiv2::XmpData& data = image.xmpData();
    if (const auto decimal = XmpReferences::decimal(data.xmpPacket()))
        Exiv2::XmpParser::decode(data, *decimal);
}

void applyUpdate(Exiv2::XmpData& data, const XmpUpdate& update)
{
    for (const QString& prefix : update.clearedPrefixes) {
        const std::string group = toStd(prefix);
        for (auto it = data.begin(); it != data.end();) {
            if (it->groupName() == group)
                it = data.erase(it);
            else
                ++it;
        }
    }
    for (const XmpProperty& property : update.properties) {
        const qsizetype colon = property.path.indexOf(u':');
        if (colon <= 0)
            throw Exiv2::Error(Exiv2::kerInvalidKey, toStd(property.path));
        const Exiv2::XmpKey key("Xmp." + toStd(property.path.left(colon)) + "." + toStd(property.path.mid(colon + 1)));
        auto old = data.findKey(key);
        if (old != data.end())
            data.erase(old);
        if (property.isArray) {
            Exiv2::XmpArrayValue bag(Exiv2::xmpBag);
            for (const QString& item : property.values)
                bag.read(toStd(item));
            data.add(key, &bag);
        } else {
            Exiv2::XmpTextValue text(toStd(property.values.value(0)));
            data.add(key, &text);
        }
    }
}

}  // namespace

std::expected<void, ImageError> registerNamespaces(const QList<XmpNamespace>& namespaces)
{
    return exiv2Guarded({}, [&]() -> std::expected<void, ImageError> {
        registerLocked(namespaces);
        return {};
    });
}

std::expected<QList<XmpProperty>, ImageError> readImage(const QString& path)
{
    const auto file = openOutside(path);
    if (!file)
        return std::unexpected(file.error());
    if (auto checked = StillXmpCheck::check(*file); !checked)
        return std::unexpected(checked.error());
    return exiv2Guarded(path, [&]() -> std::expected<QList<XmpProperty>, ImageError> {
        auto image = openStill(*file);
        if (!image)
            return std::unexpected(image.error());
        (*image)->readMetadata();
        if ((*image)->xmpPacket().size() > size_t(kMaxPacketBytes))
            return std::unexpected(ImageError{ImageError::Code::tooLarge, path, QStringLiteral("the XMP packet is too large")});
        readReferencesRight(**image);
        return topLevelProperties((*image)->xmpData());
    });
}

std::expected<QString, ImageError> exifDateTimeOriginal(const QString& path)
{
    const auto file = openOutside(path);
    if (!file)
        return std::unexpected(file.error());
    if (auto checked = StillXmpCheck::check(*file); !checked)
        return std::unexpected(checked.error());
    return exiv2Guarded(path, [&]() -> std::expected<QString, ImageError> {
        auto image = openStill(*file);
        if (!image)
            return std::unexpected(image.error());
        (*image)->readMetadata();
        const Exiv2::ExifData& exif = (*image)->exifData();
        const auto found = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
        if (found == exif.end())
            return QString();
        return QString::fromStdString(found->toString()).trimmed();
    });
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

    if (XmpCrowding::tooCrowded(packet.constData(), length))
        return std::unexpected(ImageError{ImageError::Code::tooLarge, {}, QStringLiteral("the XMP packet holds too many properties")});

    return exiv2Guarded({}, [&]() -> std::expected<QList<XmpProperty>, ImageError> {
        const std::string_view text(packet.constData(), size_t(length));
        Exiv2::XmpData data;
        if (Exiv2::XmpParser::decode(data, XmpReferences::decimal(text).value_or(std::string(text))) != 0)
            return std::unexpected(ImageError{ImageError::Code::decodeFailed, {}, QStringLiteral("the XMP packet is malformed")});
        return topLevelProperties(data);
    });
}

std::expected<QString, ImageError> imageMimeType(const QString& path)
{
    const auto file = openOutside(path);
    if (!file)
        return std::unexpected(file.error());
    // Only the file's type is read here, never its metadata: the check is writeCopy's.
    return exiv2Guarded(path, [&]() -> std::expected<QString, ImageError> {
        auto image = openStill(*file);
        if (!image)
            return std::unexpected(image.error());
        return fromStd((*image)->mimeType());
    });
}

std::expected<void, ImageError> writeCopy(const QString& source, const QString& destination, const XmpUpdate& update)
{
    // The copy keeps the source's permissions, and its owner may always change it again.
    AtomicFile::Options options;
    options.permissions = QFileInfo(source).permissions() | QFileDevice::WriteOwner;
    // The source is checked as it is copied: the copy's XMP is read before it is merged.
    {
        const auto file = openOutside(source);
        if (!file)
            return std::unexpected(file.error());
        if (auto checked = StillXmpCheck::check(*file); !checked)
            return std::unexpected(checked.error());
    }
    auto staged = StagedFile::create(destination, options);
    if (!staged)
        return std::unexpected(fromFileError(staged.error()));
    if (auto copied = staged->append(source); !copied)
        return std::unexpected(fromFileError(copied.error()));

    // Exiv2 rewrites the staged copy by its name; what it says about that copy is said about the source.
    auto edited = exiv2Guarded(source, [&]() -> std::expected<void, ImageError> {
        registerLocked(update.namespaces);
        auto image = openStill(staged->path());
        if (!image)
            return std::unexpected(ImageError{image.error().code, source, image.error().detail});
        (*image)->readMetadata();
        readReferencesRight(**image);
        applyUpdate((*image)->xmpData(), update);
        (*image)->writeMetadata();
        return {};
    });
    if (!edited)
        return edited;
    if (auto committed = staged->commit(); !committed)
        return std::unexpected(fromFileError(committed.error()));
    return {};
}

}  // namespace Xmp
