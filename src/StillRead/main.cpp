#include "Platform/ImageFile.h"
#include "Platform/LimitedProcess.h"
#include "Platform/OpenedFile.h"
#include "Platform/StillReadWire.h"
#include "StillRead/StillHeif.h"
#include "StillRead/StillTags.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

// The program's reader of stills from outside, in a process of its own: photos, headshots, logos
// and the pictures of bundles and pages. Whatever the image readers, libheif and the metadata
// library make of a file's bytes (a size declared and never filled, a thousand progressive
// scans, pixels that inflate a thousandfold, a packet nested a million deep) happens here, under
// the limits the program sets on this process, which is killed past them. It answers what the
// still is, its tags, and its pixels scaled here to the size the program asked for, upright.

namespace {

// Bytes on the standard input beyond this are no still a page or a bundle holds.
constexpr qint64 kMostInputBytes = qint64(256) << 20;

struct StillSource {
    std::optional<OpenedFile> file;
    QByteArray bytes;

    qint64 size() const { return file ? file->size() : bytes.size(); }
    qint64 readAt(qint64 offset, char* data, qint64 count) const
    {
        if (file)
            return file->readAt(offset, data, count);
        const qint64 n = std::clamp<qint64>(bytes.size() - offset, 0, count);
        std::memcpy(data, bytes.constData() + offset, size_t(n));
        return n;
    }
    QByteArray head(qint64 count) const
    {
        QByteArray out(count, Qt::Uninitialized);
        out.truncate(std::max<qint64>(readAt(0, out.data(), count), 0));
        return out;
    }
};

bool writeAll(const void* data, qint64 size)
{
    const char* from = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(STDOUT_FILENO, from, size_t(size));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        from += put;
        size -= put;
    }
    return true;
}

int answer(StillReadReply reply, const QImage& image, const QByteArray& text)
{
    if (!image.isNull()) {
        reply.width = image.width();
        reply.height = image.height();
        reply.bytesPerLine = qint32(image.bytesPerLine());
        reply.format = qint32(image.format());
    }
    reply.textBytes = text.size();
    const bool said = writeAll(&reply, sizeof reply)
        && (image.isNull() || writeAll(image.constBits(), image.sizeInBytes())) && writeAll(text.constData(), text.size());
    return said ? 0 : 1;
}

int refuse(StillReadReply reply, StillReadReply::Reason reason, const QString& why)
{
    reply.status = StillReadReply::refused;
    reply.reason = reason;
    return answer(reply, {}, why.toUtf8());
}

StillReadReply::Reason reasonOf(ImageError::Code code)
{
    switch (code) {
    case ImageError::Code::notAnImage: return StillReadReply::notAnImage;
    case ImageError::Code::tooLarge: return StillReadReply::tooLarge;
    case ImageError::Code::openFailed: return StillReadReply::unreadable;
    default: return StillReadReply::damaged;
    }
}

int orientationOf(QImageIOHandler::Transformations t)
{
    switch (int(t)) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

bool withinBounds(QSize size)
{
    return size.width() <= ImageFile::kMaxSide && size.height() <= ImageFile::kMaxSide
        && qint64(size.width()) * size.height() <= ImageFile::kMaxPixels;
}

// What the first bytes are, by content alone.
enum class Kind { jpeg, png, heif, otherRaster, vector };

bool isHeifBrand(const QByteArray& head)
{
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    static const char* const brands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1", "avif"};
    const quint32 boxSize = quint32(uchar(head[0])) << 24 | quint32(uchar(head[1])) << 16 | quint32(uchar(head[2])) << 8 | uchar(head[3]);
    const qsizetype end = std::min<qsizetype>(head.size(), std::max<quint32>(boxSize, 16));
    for (qsizetype at = 8; at + 4 <= end; at += 4) {
        if (at == 12)
            continue;  // the minor version
        for (const char* brand : brands)
            if (head.mid(at, 4) == brand)
                return std::strcmp(brand, "avif") != 0;
    }
    return false;
}

QByteArray formatOf(QIODevice* device)
{
    device->seek(0);
    QImageReader reader(device);
    const QByteArray format = reader.format();
    device->seek(0);
    return format;
}

Kind kindOf(const QByteArray& head, QIODevice* device, QByteArray& format)
{
    if (head.startsWith("\xFF\xD8\xFF"))
        return Kind::jpeg;
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return Kind::png;
    if (isHeifBrand(head))
        return Kind::heif;
    format = formatOf(device);
    if (format.startsWith("svg"))
        return Kind::vector;
    if (!format.isEmpty())
        return Kind::otherRaster;
    // Qt's SVG reader takes only what it can parse from the start: whatever no reader here
    // knows may still be a document, which the program's own check decides on.
    return Kind::vector;
}

// Qt loads an image format's plugin at its first use, and a confined reader may open no library
// where the kernel has no Landlock to let it read the system's folders: each is loaded first, on
// no bytes.
void loadImagePlugins()
{
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        QBuffer none;
        none.open(QIODevice::ReadOnly);
        QImageReader(&none, format).canRead();
    }
}

// The picture upright in one of the formats the program takes as they come.
QImage inPlainFormat(QImage image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB888:
        return image;
    default:
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
}

int readStill(const StillSource& source, const QString& formats, int maxPixelSize, StillReadReply reply,
              const QByteArray& tagText)
{
    QBuffer memory;
    QFile onDisk;
    QIODevice* device = nullptr;
    if (source.file) {
        if (!onDisk.open(source.file->descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return refuse(reply, StillReadReply::unreadable, onDisk.errorString());
        device = &onDisk;
    } else {
        memory.setData(source.bytes);
        memory.open(QIODevice::ReadOnly);
        device = &memory;
    }
    const QByteArray head = source.head(64);
    QByteArray format;
    const Kind kind = kindOf(head, device, format);
    if (kind == Kind::vector) {
        reply.status = StillReadReply::vector;
        return answer(reply, {}, {});
    }
    if (kind == Kind::otherRaster && formats != QLatin1StringView(StillReadVerb::kAny))
        return refuse(reply, StillReadReply::notTaken,
                      QStringLiteral("it is a %1 image, not a JPEG, PNG or HEIC photo").arg(QString::fromLatin1(format.toUpper())));

    if (kind == Kind::heif) {
        const StillHeif::ByteReader read = [&source](qint64 offset, char* data, qint64 count) {
            return source.readAt(offset, data, count);
        };
        auto shown = StillHeif::displaySize(read, source.size());
        if (!shown)
            return refuse(reply, reasonOf(shown.error().code), shown.error().detail);
        reply.storedWidth = shown->width();
        reply.storedHeight = shown->height();
        reply.orientation = 1;
        reply.status = StillReadReply::decoded;
        if (maxPixelSize <= 0)
            return answer(reply, {}, tagText);
        auto image = StillHeif::decode(read, source.size(), maxPixelSize);
        if (!image)
            return refuse(reply, reasonOf(image.error().code), image.error().detail);
        return answer(reply, *image, tagText);
    }

    QImageReader reader(device, kind == Kind::jpeg ? QByteArray("jpeg") : kind == Kind::png ? QByteArray("png") : format);
    reader.setAutoTransform(true);
    // This process's own limits bound what a decode may take.
    reader.setAllocationLimit(0);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return refuse(reply, StillReadReply::damaged, reader.errorString());
    if (!withinBounds(stored))
        return refuse(reply, StillReadReply::tooLarge,
                      QStringLiteral("it declares %1 × %2 pixels").arg(stored.width()).arg(stored.height()));
    reply.storedWidth = stored.width();
    reply.storedHeight = stored.height();
    reply.orientation = orientationOf(reader.transformation());
    reply.status = StillReadReply::decoded;
    if (maxPixelSize <= 0)
        return answer(reply, {}, tagText);
    // The scaled size is in stored orientation; the longer side is the same either way.
    const QSize target = ImageFile::boundedSize(stored, maxPixelSize);
    if (target != stored)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return refuse(reply, StillReadReply::damaged, reader.errorString());
    // A reader that ignores the scaled size is scaled here; the program takes no more.
    if (std::max(image.width(), image.height()) > maxPixelSize)
        image = image.scaled(ImageFile::boundedSize(image.size(), maxPixelSize), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return answer(reply, inPlainFormat(std::move(image)), tagText);
}

}  // namespace

int main(int argc, char** argv)
{
    LimitedProcess::exitWhenOutOfMemory();
    // One arena: every thread's reservation of address space would count against the limit.
    ::mallopt(M_ARENA_MAX, 1);
    // What a reader finds wrong with an outside file goes back in the reply, not to the program's
    // log: a damaged file can make a reader say so a million times.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

    StillReadReply reply;
    const bool known = argc == 5
        && (std::strcmp(argv[1], StillReadVerb::kRead) == 0 || std::strcmp(argv[1], StillReadVerb::kPacket) == 0
            || std::strcmp(argv[1], StillReadVerb::kWrite) == 0);
    if (!known)
        return refuse(reply, StillReadReply::unreadable, QStringLiteral("its reader was not told what to read"));
    const QString formats = QString::fromLatin1(argv[3]);
    const int maxPixelSize = std::atoi(argv[4]);

    StillSource source;
    if (std::strcmp(argv[1], StillReadVerb::kRead) != 0 || std::strcmp(argv[2], StillReadVerb::kStandardInput) == 0) {
        // Read to its end: the standard input is a socket, which gives what has come so far.
        char chunk[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return refuse(reply, StillReadReply::unreadable, QStringLiteral("no bytes to read"));
            if (got == 0)
                break;
            if (source.bytes.size() + got > kMostInputBytes)
                return refuse(reply, StillReadReply::tooLarge, QStringLiteral("it is larger than any still"));
            source.bytes.append(chunk, got);
        }
    } else {
        auto file = OpenedFile::open(QFile::decodeName(argv[2]));
        if (!file)
            return refuse(reply, StillReadReply::unreadable, file.error().reason);
        const FileIdentity& identity = file->identity();
        reply.device = identity.device;
        reply.inode = identity.inode;
        reply.size = identity.size;
        reply.changedSeconds = identity.changedSeconds;
        reply.changedNanoseconds = identity.changedNanoseconds;
        source.file = std::move(*file);
    }
    if (std::strcmp(argv[1], StillReadVerb::kWrite) == 0) {
        // The program's own staged copy, opened before the reader is confined: once it is, it
        // opens no file, this one included.
        const QString path = QFile::decodeName(argv[2]);
        auto copy = OpenedFile::open(path);
        if (!copy)
            return refuse(reply, StillReadReply::unreadable, copy.error().reason);
        const int writable = ::open(argv[2], O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
        struct stat opened {};
        if (writable < 0 || ::fstat(writable, &opened) != 0 || ino_t(copy->identity().inode) != opened.st_ino)
            return refuse(reply, StillReadReply::unreadable, QStringLiteral("its copy could not be opened for writing"));
        if (!LimitedProcess::confine())
            return refuse(reply, StillReadReply::unreadable, QStringLiteral("its reader could not confine itself"));
        reply.status = StillReadReply::decoded;
        return answer(reply, {}, StillTags::write(*copy, writable, source.bytes));
    }
    if (std::strcmp(argv[1], StillReadVerb::kRead) == 0)
        loadImagePlugins();
    if (!LimitedProcess::confine())
        return refuse(reply, StillReadReply::unreadable, QStringLiteral("its reader could not confine itself"));
    if (std::strcmp(argv[1], StillReadVerb::kPacket) == 0) {
        reply.status = StillReadReply::decoded;
        return answer(reply, {}, StillTags::ofPacket(source.bytes));
    }
    // The tags come with the facts alone: a film asks for pixels, an import for what a still is.
    const QByteArray tags = source.file && maxPixelSize <= 0 ? StillTags::ofStill(*source.file) : QByteArray();
    return readStill(source, formats, maxPixelSize, reply, tags);
}
