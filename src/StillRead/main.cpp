#include "Platform/Stills/ImageFile.h"
#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Files/OpenedFile.h"
#include "Platform/Stills/StillReadWire.h"
#include "Platform/StillSniff.h"
#include "StillRead/StillHeif.h"
#include "StillRead/StillTags.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <atomic>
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

// What the first bytes are, by content alone, and the refusal of what is no still the caller
// takes.
enum class Kind { jpeg, png, heif, otherRaster, vector, refused };

struct StillKind {
    Kind kind = Kind::refused;
    QByteArray format;  // the image reader's for another raster format; the judged one otherwise
    StillReadReply::Reason reason = StillReadReply::notTaken;
    QString refusal;
};

StillKind taken(Kind kind, const QByteArray& format)
{
    return StillKind{kind, format, StillReadReply::notTaken, {}};
}

StillKind refusedAs(StillReadReply::Reason reason, const QString& why)
{
    return StillKind{Kind::refused, {}, reason, why};
}

QByteArray formatOf(QIODevice* device)
{
    device->seek(0);
    QImageReader reader(device);
    const QByteArray format = reader.format();
    device->seek(0);
    return format;
}

StillKind kindOf(const QByteArray& head, QIODevice* device, bool anyFormat)
{
    using StillSniff::Family;
    const StillSniff::Judged judged = StillSniff::judge(head);
    const QString notTaken = anyFormat ? QStringLiteral("not a picture") : QStringLiteral("not a photo");
    switch (judged.family) {
    case Family::photo:
        if (judged.format == "jpeg")
            return taken(Kind::jpeg, judged.format);
        if (judged.format == "png")
            return taken(Kind::png, judged.format);
        return taken(Kind::heif, judged.format);
    case Family::text:
        return taken(Kind::vector, judged.format);
    case Family::clip:
    case Family::sound:
    case Family::document:
        return refusedAs(StillReadReply::notTaken, QStringLiteral("it is %1, %2").arg(judged.what, notTaken));
    case Family::picture:
        break;
    case Family::unknown: {
        // A format the image readers know and no judgement here names.
        const QByteArray format = formatOf(device);
        if (format.startsWith("svg"))
            return taken(Kind::vector, format);
        if (format.isEmpty())
            return refusedAs(StillReadReply::notAnImage,
                             QStringLiteral("it is no picture of a format this program reads"));
        if (anyFormat)
            return taken(Kind::otherRaster, format);
        return refusedAs(StillReadReply::notTaken, QStringLiteral("it is a %1 image, not a JPEG, PNG or HEIC photo")
                                                       .arg(QString::fromLatin1(format.toUpper())));
    }
    }
    if (!anyFormat)
        return refusedAs(StillReadReply::notTaken,
                         QStringLiteral("it is %1, not a JPEG, PNG or HEIC photo").arg(judged.what));
    const QByteArray format = formatOf(device);
    if (format.isEmpty() || format.startsWith("svg"))
        return refusedAs(StillReadReply::notTaken,
                         QStringLiteral("it is %1, which this program does not read").arg(judged.what));
    return taken(Kind::otherRaster, format);
}

// What a JPEG's frame is when the decoder cannot decode it: the coding processes beside the
// baseline, extended and progressive ones.
QString unreadJpegFrame(int marker)
{
    switch (marker) {
    case 0xC3: return QStringLiteral("a lossless JPEG (SOF3)");
    case 0xC5:
    case 0xC6:
    case 0xC7: return QStringLiteral("a hierarchical JPEG (SOF%1)").arg(marker - 0xC0);
    case 0xCB: return QStringLiteral("a lossless JPEG of arithmetic coding (SOF11)");
    case 0xCD:
    case 0xCE:
    case 0xCF: return QStringLiteral("a hierarchical JPEG of arithmetic coding (SOF%1)").arg(marker - 0xC0);
    case 0xF7: return QStringLiteral("a JPEG-LS image (SOF55)");
    default: return {};
    }
}

// What the image readers have said while this reader ran: the JPEG decoder says what it found
// wrong with a picture ("premature end of data segment") and decodes on.
std::atomic<int> readerWarnings{0};

// Whether a JPEG that stops after its first scan holds all its pictures' data, only its end
// marker lost (as some writers leave it): decoded small, the decoder has nothing to say of it.
bool jpegDecodesWhole(QIODevice* device)
{
    device->seek(0);
    const int before = readerWarnings.load();
    QImageReader reader(device, "jpeg");
    reader.setAllocationLimit(0);
    const QSize stored = reader.size();
    const bool bounded = stored.isValid() && !stored.isEmpty() && withinBounds(stored);
    if (bounded)
        reader.setScaledSize(ImageFile::boundedSize(stored, 64));
    const bool whole = bounded && !reader.read().isNull() && readerWarnings.load() == before;
    device->seek(0);
    return whole;
}

// Why a JPEG, PNG or HEIF file laid out as it is cannot be decoded whole, or nothing: a photo cut
// short decodes with its lost part grey, and is no photo to take.
std::optional<QString> layoutRefusal(const StillSource& source, QIODevice* device, const QByteArray& format)
{
    const StillSniff::ByteReader read = [&source](qint64 offset, char* data, qint64 count) {
        return source.readAt(offset, data, count);
    };
    const StillSniff::Layout layout = StillSniff::layout(format, read, source.size());
    if (const QString frame = unreadJpegFrame(layout.jpegFrame); !frame.isEmpty())
        return QStringLiteral("it is %1, which this program does not decode").arg(frame);
    // Qt's JPEG reader (libjpeg at 8 bits) reads no header of more bits a sample, and says no size.
    if (layout.jpegPrecision > 8)
        return QStringLiteral("it is a %1-bit JPEG, which this program does not decode").arg(layout.jpegPrecision);
    if (layout.endsEarly && !(layout.pastFirstScan && jpegDecodesWhole(device)))
        return QStringLiteral("it ends early: the file stops after %1 bytes, part way through its picture").arg(source.size());
    return std::nullopt;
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
    QByteArray head = source.head(StillSniff::kJudgedBytes);
    if (const qsizetype whole = StillSniff::judgedBytesFor(head); whole > head.size())
        head = source.head(whole);
    const StillKind still = kindOf(head, device, formats == QLatin1StringView(StillReadVerb::kAny));
    const Kind kind = still.kind;
    if (kind == Kind::refused)
        return refuse(reply, still.reason, still.refusal);
    if (kind == Kind::vector) {
        reply.status = StillReadReply::vector;
        return answer(reply, {}, {});
    }
    if (kind != Kind::otherRaster) {
        if (auto refusal = layoutRefusal(source, device, still.format))
            return refuse(reply, StillReadReply::damaged, *refusal);
    }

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

    QImageReader reader(device, still.format);
    reader.setAutoTransform(true);
    // This process's own limits bound what a decode may take.
    reader.setAllocationLimit(0);
    const QSize stored = reader.size();
    // The image readers' own words name no cause ("Unknown error"): the program's do.
    if (!stored.isValid() || stored.isEmpty())
        return refuse(reply, StillReadReply::damaged, QStringLiteral("its header is damaged: it says no picture size"));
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
        return refuse(reply, StillReadReply::damaged, QStringLiteral("its picture is damaged past decoding"));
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
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type == QtWarningMsg)
            readerWarnings.fetch_add(1);
    });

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
