/*
 * Keeps decoded images as raw pixel files in a folder of one process, so they can be read back
 * without decoding. keep() writes a file and then records its name and size; recall() looks the
 * name up, marks it as used last and reads the file. Past the byte limit, files go from the front
 * of the order, where the least recently used are. m_turn guards the sizes, order and total, while
 * pixels are read and written outside it. shared() builds the common store on first use and
 * arranges its removal at exit.
 */
#include "Platform/StillDecodedFiles.h"

#include "Platform/AtomicFile.h"
#include "Platform/StagedFile.h"
#include "Platform/StandardFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <csignal>
#include <unistd.h>

namespace {

// Written to disk as it lies in memory: six 32-bit fields, 24 bytes, followed directly by the
// pixels.
struct StillFileHeader {
    qint32 magic = kMagic;
    qint32 width = 0;
    qint32 height = 0;
    qint32 bytesPerLine = 0;
    qint32 format = 0;
    qint32 reserved = 0;
    static constexpr qint32 kMagic = 0x51534446;
};

// A run's share of the disk: the stills of a listing of 200 at a film's size (17 MB each), and
// their thumbnails.
constexpr qint64 kStillFilesMostBytes = qint64(4) << 30;

bool processHasEnded(const QString& name)
{
    bool ok = false;
    const qint64 pid = name.toLongLong(&ok);
    // Signal 0 delivers nothing and only tests for the process. Just ESRCH counts as ended, since
    // another error, such as a lack of permission, can mean it is running. Zero and negative
    // numbers are refused because kill() takes them as process groups.
    return ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

StillDecodedFiles::StillDecodedFiles(QString folder, qint64 mostBytes)
    : m_folder(std::move(folder))
    , m_mostBytes(mostBytes)
{
    // The index starts empty, so files left under the same folder name, as by an earlier process
    // with this number, must go too.
    QDir(m_folder).removeRecursively();
    if (QDir().mkpath(m_folder))
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

namespace {

// The run's folder, removed as the process ends: a run leaves nothing of itself in the user's
// folders. One that was killed is removed by the next.
QString& stillRunFolder()
{
    // Never destroyed, so the exit handler can still read it.
    static auto* held = new QString;
    return *held;
}

void removeStillRunFolder()
{
    const QString folder = stillRunFolder();
    QDir(folder).removeRecursively();
    const QString root = QFileInfo(folder).absolutePath();
    // rmdir removes only an empty folder, so the shared root stays while another process has its
    // folder there, and its parent is tried only once the root is gone.
    if (QDir().rmdir(root))
        QDir().rmdir(QFileInfo(root).absolutePath());
}

}  // namespace

StillDecodedFiles& StillDecodedFiles::shared()
{
    // The initialiser runs once even when several threads arrive together.
    static auto* held = [] {
        const QString root = StandardFolders::caches() + QStringLiteral("/Quintara/Stills");
        for (const QString& other : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (processHasEnded(other))
                QDir(root + u'/' + other).removeRecursively();
        stillRunFolder() = root + u'/' + QString::number(::getpid());
        auto* files = new StillDecodedFiles(stillRunFolder(), kStillFilesMostBytes);
        std::atexit(removeStillRunFolder);
        return files;
    }();
    return *held;
}

QString StillDecodedFiles::pathOf(const QString& name) const
{
    return m_folder + u'/' + name;
}

std::optional<QImage> StillDecodedFiles::recall(const QByteArray& key)
{
    // The hash gives 64 hexadecimal characters whatever the key holds, so it always fits as a file
    // name.
    const QString name = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
    {
        const std::lock_guard lock(m_turn);
        if (!m_sizes.contains(name))
            return std::nullopt;
        // Moved to the back before the file is read, so a still just asked for is the last to be
        // evicted.
        m_order.erase(std::find(m_order.begin(), m_order.end(), name));
        m_order.push_back(name);
    }
    // The lock is released by now, so the file may be evicted before it is opened; that counts as
    // not found.
    QFile file(pathOf(name));
    StillFileHeader header;
    if (!file.open(QIODevice::ReadOnly) || file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header)
        || header.magic != StillFileHeader::kMagic || header.format <= QImage::Format_Invalid
        || header.format >= QImage::NImageFormats)
        return std::nullopt;
    QImage image(header.width, header.height, QImage::Format(header.format));
    // The pixels are read in one block, so the row length must equal the one written and the file
    // must be exactly header plus pixels: 100 by 100 at 4 bytes a pixel makes 40,024 bytes.
    if (image.isNull() || image.bytesPerLine() != header.bytesPerLine
        || file.size() != qint64(sizeof header) + image.sizeInBytes()
        || file.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes()) != image.sizeInBytes())
        return std::nullopt;
    return image;
}

void StillDecodedFiles::keep(const QByteArray& key, const QImage& image)
{
    // One image may take at most half the limit, so a single large still can't push out all the
    // others.
    if (image.isNull() || image.sizeInBytes() > m_mostBytes / 2)
        return;
    const QString name = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
    const StillFileHeader header{StillFileHeader::kMagic, image.width(), image.height(), qint32(image.bytesPerLine()),
                                 qint32(image.format()), 0};
    AtomicFile::Options options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    auto staged = StagedFile::create(pathOf(name), options);
    if (!staged)
        return;
    // The pixels are written from the picture itself: a copy of them beside the header held each
    // still twice while it was written, and a film writes its photos while its clips play, at its
    // highest moments (three at once, 17 MB, in a phone's film of 4K clips).
    const QByteArray headerBytes = QByteArray::fromRawData(reinterpret_cast<const char*>(&header), sizeof header);
    const QByteArray pixels =
        QByteArray::fromRawData(reinterpret_cast<const char*>(image.constBits()), qsizetype(image.sizeInBytes()));
    // Nothing is recorded unless the commit succeeds, so a failed write leaves the index as it
    // was.
    if (!staged->write(headerBytes) || !staged->write(pixels) || !staged->commit())
        return;
    const qint64 bytes = qint64(sizeof header) + image.sizeInBytes();
    const std::lock_guard lock(m_turn);
    // Drops an earlier record of the same key first, or its bytes would be counted twice and its
    // name listed twice.
    forgetLocked(name);
    m_sizes.insert(name, bytes);
    m_order.push_back(name);
    m_bytes += bytes;
    // The still just added is at the back, and the size check keeps it from being evicted by its
    // own arrival.
    while (m_bytes > m_mostBytes && m_order.size() > 1) {
        const QString oldest = m_order.front();
        QFile::remove(pathOf(oldest));
        forgetLocked(oldest);
    }
}

// The caller must hold m_turn. Only the record goes, not the file; an unknown name changes
// nothing.
void StillDecodedFiles::forgetLocked(const QString& name)
{
    const auto found = m_sizes.constFind(name);
    if (found == m_sizes.cend())
        return;
    m_bytes -= *found;
    m_sizes.erase(found);
    m_order.erase(std::find(m_order.begin(), m_order.end(), name));
}

void StillDecodedFiles::clear()
{
    const std::lock_guard lock(m_turn);
    // Removes the recorded files but leaves the folder, so keep() can go on writing there.
    for (const QString& name : m_order)
        QFile::remove(pathOf(name));
    m_sizes.clear();
    m_order.clear();
    m_bytes = 0;
}
