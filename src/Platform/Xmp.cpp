#include "Platform/Xmp.h"

#include "Platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <exiv2/exiv2.hpp>

#include <filesystem>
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

Exiv2::Image::AutoPtr openStill(const QString& path)
{
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(nativePath(path));
    if (!image.get() || isMovieType(image->imageType()))
        return Exiv2::Image::AutoPtr();
    return image;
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

bool copyBytes(const QString& source, QFile& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (target.write(chunk) != chunk.size())
            return false;
    return in.error() == QFileDevice::NoError && target.flush();
}

}  // namespace

void registerNamespaces(const QList<XmpNamespace>& namespaces)
{
    std::lock_guard lock(exiv2Mutex());
    try {
        initializeLocked();
        registerLocked(namespaces);
    } catch (...) {
    }
}

std::optional<QList<XmpProperty>> readImage(const QString& path)
{
    std::lock_guard lock(exiv2Mutex());
    try {
        initializeLocked();
        Exiv2::Image::AutoPtr image = openStill(path);
        if (!image.get())
            return std::nullopt;
        image->readMetadata();
        if (image->xmpPacket().size() > size_t(kMaxPacketBytes))
            return std::nullopt;
        QList<XmpProperty> properties = topLevelProperties(image->xmpData());
        if (properties.isEmpty())
            return std::nullopt;
        return properties;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QList<XmpProperty>> parsePacket(const QByteArray& packet)
{
    if (packet.size() > kMaxPacketBytes)
        return std::nullopt;
    qsizetype length = packet.size();
    while (length > 0 && packet.at(length - 1) == '\0')
        --length;
    if (length == 0)
        return std::nullopt;

    std::lock_guard lock(exiv2Mutex());
    try {
        initializeLocked();
        Exiv2::XmpData data;
        if (Exiv2::XmpParser::decode(data, std::string(packet.constData(), size_t(length))) != 0)
            return std::nullopt;
        QList<XmpProperty> properties = topLevelProperties(data);
        if (properties.isEmpty())
            return std::nullopt;
        return properties;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QString> imageMimeType(const QString& path)
{
    std::lock_guard lock(exiv2Mutex());
    try {
        initializeLocked();
        Exiv2::Image::AutoPtr image = openStill(path);
        if (!image.get())
            return std::nullopt;
        return fromStd(image->mimeType());
    } catch (...) {
        return std::nullopt;
    }
}

bool writeCopy(const QString& source, const QString& destination, const XmpUpdate& update)
{
    const QFileInfo target(destination);
    QTemporaryFile staging(target.absoluteDir().filePath(QStringLiteral(".xmp-write-XXXXXX")));
    if (!staging.open() || !copyBytes(source, staging))
        return false;
    staging.close();

    {
        std::lock_guard lock(exiv2Mutex());
        try {
            initializeLocked();
            registerLocked(update.namespaces);
            Exiv2::Image::AutoPtr image = openStill(staging.fileName());
            if (!image.get())
                return false;
            image->readMetadata();
            applyUpdate(image->xmpData(), update);
            image->writeMetadata();
        } catch (...) {
            return false;
        }
    }

    QFile::setPermissions(staging.fileName(), QFileInfo(source).permissions() | QFileDevice::WriteOwner);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(staging.fileName()).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error)
        return false;
    staging.setAutoRemove(false);
    return true;
}

}  // namespace Xmp
