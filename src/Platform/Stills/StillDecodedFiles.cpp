#include "Platform/Stills/StillDecodedFiles.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/StagedFile.h"
#include "Platform/StandardFolders.h"
#include "Platform/Stills/StillDecodedRuns.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct StillFileHeader {
    qint32 magic = kMagic;
    qint32 width = 0;
    qint32 height = 0;
    qint32 bytesPerLine = 0;
    qint32 format = 0;
    qint32 reserved = 0;
    static constexpr qint32 kMagic = 0x51534446;
};

// What the runs alive at once keep on the machine together: the stills of a listing of 200 at a
// film's size (17 MB each), and their thumbnails.
constexpr qint64 kStillFilesMostBytes = qint64(4) << 30;

// Made up to this many times: a run that ends as this one starts removes the shared folder once
// it is empty, and a folder made in it then is made in a folder that is gone.
constexpr int kSharedFolderTries = 3;

std::atomic<int> g_nextSerial{0};

QString fileNameOf(const QByteArray& key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
}

StillDecodedFiles*& sharedFiles()
{
    static StillDecodedFiles* held = nullptr;
    return held;
}

// A run leaves nothing of itself in the user's folders: its own folder goes, and the shared
// ones with it once no other run has a folder there. One that was killed is swept by the next.
void removeSharedAtExit()
{
    if (StillDecodedFiles* files = sharedFiles())
        files->removeFolder();
    const FolderHandle caches = FolderHandle::open(StandardFolders::caches());
    const FolderHandle quintara = caches.folder("Quintara");
    if (quintara.isOpen() && ::unlinkat(quintara.descriptor(), "Stills", AT_REMOVEDIR) == 0)
        (void)::unlinkat(caches.descriptor(), "Quintara", AT_REMOVEDIR);
}

}  // namespace

StillDecodedFiles::StillDecodedFiles(FolderHandle shared, qint64 mostBytes)
    : m_shared(std::move(shared))
    , m_name(StillDecodedRuns::ownName(g_nextSerial.fetch_add(1)))
    , m_mostBytes(mostBytes)
{
    if (!m_shared.isOpen())
        return;
    m_shared.remove(m_name);
    m_own = m_shared.ownFolder(m_name);
    m_folder = m_own.path();
}

StillDecodedFiles::~StillDecodedFiles()
{
    removeFolder();
}

void StillDecodedFiles::removeFolder()
{
    const std::lock_guard lock(m_turn);
    if (m_own.isOpen())
        m_shared.remove(m_name);
    m_sizes.clear();
    m_order.clear();
    m_bytes = 0;
}

StillDecodedFiles& StillDecodedFiles::shared()
{
    static StillDecodedFiles* held = [] {
        StillDecodedFiles* files = nullptr;
        for (int tries = 0; tries < kSharedFolderTries && !(files && files->keeps()); ++tries) {
            delete files;
            FolderHandle folder = StillDecodedRuns::sharedFolder();
            StillDecodedRuns::sweep(folder);
            files = new StillDecodedFiles(std::move(folder), kStillFilesMostBytes);
        }
        sharedFiles() = files;
        std::atexit(removeSharedAtExit);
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
    const QString name = fileNameOf(key);
    {
        const std::lock_guard lock(m_turn);
        if (!m_sizes.contains(name))
            return std::nullopt;
        m_order.erase(std::find(m_order.begin(), m_order.end(), name));
        m_order.push_back(name);
    }
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // Gone: another run took it back to make room for its own share.
        const std::lock_guard lock(m_turn);
        forgetLocked(name);
        return std::nullopt;
    }
    StillFileHeader header;
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header)
        || header.magic != StillFileHeader::kMagic || header.format <= QImage::Format_Invalid
        || header.format >= QImage::NImageFormats)
        return std::nullopt;
    QImage image(header.width, header.height, QImage::Format(header.format));
    if (image.isNull() || image.bytesPerLine() != header.bytesPerLine
        || file.size() != qint64(sizeof header) + image.sizeInBytes()
        || file.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes()) != image.sizeInBytes())
        return std::nullopt;
    return image;
}

void StillDecodedFiles::keep(const QByteArray& key, const QImage& image)
{
    if (!keeps() || image.isNull() || image.sizeInBytes() > m_mostBytes / 2)
        return;
    const QString name = fileNameOf(key);
    const qint64 bytes = qint64(sizeof(StillFileHeader)) + image.sizeInBytes();
    // The other runs are looked at with every still: one that started or ended since changes this
    // run's share, and the look is a listing or two beside writing a still's pixels. A run keeps
    // its fair share, or what the others leave; the others give up what they hold past theirs.
    const StillDecodedRuns::Others others = StillDecodedRuns::others(m_shared, m_name);
    const qint64 fairShare = m_mostBytes / (others.runs + 1);
    const qint64 share = std::max(fairShare, m_mostBytes - others.bytes);
    qint64 kept = 0;
    {
        const std::lock_guard lock(m_turn);
        while (m_bytes + bytes > share && !m_order.empty()) {
            const QString oldest = m_order.front();
            m_own.remove(QFile::encodeName(oldest));
            forgetLocked(oldest);
        }
        if (bytes > share)
            return;
        kept = m_bytes;
    }
    if (kept + bytes + others.bytes > m_mostBytes)
        StillDecodedRuns::trimOthers(m_shared, m_name, kept + bytes + others.bytes - m_mostBytes, fairShare);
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
    if (!staged->write(headerBytes) || !staged->write(pixels) || !staged->commit())
        return;
    const std::lock_guard lock(m_turn);
    forgetLocked(name);
    m_sizes.insert(name, bytes);
    m_order.push_back(name);
    m_bytes += bytes;
}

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
    for (const QString& name : m_order)
        m_own.remove(QFile::encodeName(name));
    m_sizes.clear();
    m_order.clear();
    m_bytes = 0;
}
