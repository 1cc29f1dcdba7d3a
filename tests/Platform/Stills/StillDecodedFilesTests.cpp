#include "Platform/Stills/StillDecodedFiles.h"

#include "Platform/StandardFolders.h"
#include "Platform/Stills/StillDecodedRuns.h"
#include "Platform/Tasks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QImage picture(QSize size, QImage::Format format, QColor color)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

int modeOf(const QString& path)
{
    struct stat facts {};
    return ::lstat(QFile::encodeName(path).constData(), &facts) == 0 ? int(facts.st_mode & 0777) : -1;
}

qint64 bytesUnder(const QString& shared)
{
    qint64 bytes = 0;
    for (const QString& run : QDir(shared).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QFileInfo& file : QDir(shared + u'/' + run).entryInfoList(QDir::Files | QDir::Hidden))
            bytes += file.size();
    return bytes;
}

// A name no process can hold: numbers run below 2^22 on Linux.
QByteArray deadRun(int serial)
{
    return "2147483000." + QByteArray::number(serial) + ".0";
}

// This process's number with a start that is not its own: as a later program given a dead run's
// number.
QByteArray reusedNumber()
{
    const QList<QByteArray> own = StillDecodedRuns::ownName(0).split('.');
    return own[0] + '.' + QByteArray::number(own[1].toLongLong() + 1) + ".0";
}

// Files and a folder beside the cache that a link in it points at.
struct Victim {
    explicit Victim(const QString& path)
        : path(path)
    {
        writeFile(path + QStringLiteral("/photo.jpg"), "mine");
        writeFile(path + QStringLiteral("/album/inner.jpg"), "mine too");
    }
    void expectUntouched() const
    {
        EXPECT_EQ(contentOf(path + QStringLiteral("/photo.jpg")), QByteArray("mine"));
        EXPECT_EQ(contentOf(path + QStringLiteral("/album/inner.jpg")), QByteArray("mine too"));
    }
    QString path;
};

}  // namespace

// Pictures come back as they were kept, the least recently used go first past the bound, and a
// file cut short is no picture.
TEST(StillDecodedFiles, keepsPicturesWithinItsBoundAndReadsBackOnlyWholeOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("stills")) && QDir(dir.path()).mkdir(QStringLiteral("roomy")));
    const QImage opaque = picture(QSize(33, 17), QImage::Format_RGB32, Qt::darkGreen);
    const QImage clear = picture(QSize(9, 40), QImage::Format_ARGB32_Premultiplied, QColor(10, 20, 30, 40));
    // Room for about two of the opaque pictures.
    StillDecodedFiles files(FolderHandle::open(dir.filePath(QStringLiteral("stills"))), 2 * opaque.sizeInBytes() + 100);
    ASSERT_TRUE(files.keeps());
    files.keep("a", opaque);
    files.keep("b", opaque);
    EXPECT_EQ(files.recall("a"), opaque);
    files.keep("c", opaque);  // past the bound: b was used least recently
    EXPECT_FALSE(files.recall("b").has_value());
    EXPECT_EQ(files.recall("a"), opaque);
    EXPECT_EQ(files.recall("c"), opaque);

    StillDecodedFiles roomy(FolderHandle::open(dir.filePath(QStringLiteral("roomy"))), qint64(1) << 20);
    roomy.keep("clear", clear);
    EXPECT_EQ(roomy.recall("clear"), clear);
    EXPECT_FALSE(roomy.recall("never").has_value());
    const QString own = dir.filePath(QStringLiteral("roomy/") + QString::fromLatin1(roomy.name()));
    for (const QString& name : QDir(own).entryList(QDir::Files)) {
        QFile file(own + u'/' + name);
        ASSERT_TRUE(file.resize(file.size() - 1));
    }
    EXPECT_FALSE(roomy.recall("clear").has_value());
}

// What no live run holds is swept, and nothing is removed through a link: a link named like a
// dead run's folder, and links inside one, go as links, with what they point at untouched.
TEST(StillDecodedFiles, sweepsWhatNoLiveRunHoldsWithoutFollowingALink)
{
    QTemporaryDir dir;
    const Victim victim(dir.filePath(QStringLiteral("victim")));
    const QString shared = dir.filePath(QStringLiteral("Stills"));
    ASSERT_TRUE(QDir().mkpath(shared));
    const auto at = [&](const QByteArray& name) { return shared + u'/' + QString::fromLatin1(name); };

    // A live run of ours, with a still and a link of its own that it keeps.
    const QByteArray live = StillDecodedRuns::ownName(900);
    writeFile(at(live) + QStringLiteral("/still"), "pixels");
    const struct {
        const char* what;
        QByteArray name;
    } swept[] = {
        {"a link named like a dead run's folder", deadRun(1)},
        {"a dead run's folder holding links", deadRun(2)},
        {"a folder of a number reused by another program", reusedNumber()},
        {"an older run's folder, named by its number alone", "2147483001"},
        {"a name of no run", "notes"},
    };
    ASSERT_TRUE(QFile::link(victim.path, at(deadRun(1))));
    writeFile(at(deadRun(2)) + QStringLiteral("/still"), "pixels");
    writeFile(at(deadRun(2)) + QStringLiteral("/deeper/still"), "pixels");
    ASSERT_TRUE(QFile::link(victim.path, at(deadRun(2)) + QStringLiteral("/folder link")));
    ASSERT_TRUE(QFile::link(victim.path + QStringLiteral("/photo.jpg"), at(deadRun(2)) + QStringLiteral("/file link")));
    ASSERT_TRUE(QFile::link(victim.path, at(deadRun(2)) + QStringLiteral("/deeper/folder link")));
    writeFile(at(reusedNumber()) + QStringLiteral("/still"), "pixels");
    writeFile(at("2147483001") + QStringLiteral("/still"), "pixels");
    ASSERT_TRUE(QFile::link(victim.path, at("notes")));

    EXPECT_TRUE(StillDecodedRuns::isLive(live));
    StillDecodedRuns::sweep(FolderHandle::open(shared));

    for (const auto& entry : swept)
        EXPECT_FALSE(QFileInfo(at(entry.name)).exists() || QFileInfo(at(entry.name)).isSymLink()) << entry.what;
    EXPECT_EQ(contentOf(at(live) + QStringLiteral("/still")), QByteArray("pixels")) << "a live run's folder is kept";
    victim.expectUntouched();
}

// Whatever held the name of a run's folder before is removed as itself, and the folders it
// makes, those above it among them, are left open to this user alone.
TEST(StillDecodedFiles, makesItsFoldersForThisUserAloneAndNeverWritesThroughALink)
{
    QTemporaryDir dir;
    StandardFolders::setRootForTesting(dir.path());
    const QString caches = StandardFolders::caches();
    ASSERT_TRUE(QDir().mkpath(caches + QStringLiteral("/Quintara/Stills")));
    ASSERT_TRUE(QFile::setPermissions(caches + QStringLiteral("/Quintara"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const Victim victim(dir.filePath(QStringLiteral("victim")));
    {
        FolderHandle shared = StillDecodedRuns::sharedFolder();
        ASSERT_TRUE(shared.isOpen());
        // The name the next folder of this process takes, held by a link.
        const QByteArray next = StillDecodedRuns::ownName(StillDecodedFiles(FolderHandle(), 0).name().split('.')[2].toInt() + 1);
        ASSERT_TRUE(QFile::link(victim.path, shared.path() + u'/' + QString::fromLatin1(next)));
        StillDecodedFiles files(std::move(shared), qint64(1) << 20);
        ASSERT_EQ(files.name(), next);
        const QString own = caches + QStringLiteral("/Quintara/Stills/") + QString::fromLatin1(files.name());
        EXPECT_FALSE(QFileInfo(own).isSymLink());
        files.keep("a", picture(QSize(4, 4), QImage::Format_RGB32, Qt::red));
        EXPECT_TRUE(files.recall("a").has_value());
        EXPECT_EQ(modeOf(caches + QStringLiteral("/Quintara")), 0700);
        EXPECT_EQ(modeOf(caches + QStringLiteral("/Quintara/Stills")), 0700);
        EXPECT_EQ(modeOf(own), 0700);
        EXPECT_EQ(QDir(victim.path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);
    }
    victim.expectUntouched();
    EXPECT_TRUE(QDir(caches + QStringLiteral("/Quintara/Stills")).isEmpty()) << "a run's folder goes with it";

    // The folders are refused, not followed, where the shared one is a link.
    ASSERT_TRUE(QDir(caches + QStringLiteral("/Quintara/Stills")).removeRecursively());
    ASSERT_TRUE(QFile::link(victim.path, caches + QStringLiteral("/Quintara/Stills")));
    EXPECT_FALSE(StillDecodedRuns::sharedFolder().isOpen());
    StandardFolders::clearRootForTesting();
}

// The sweep as the program starts removes dead runs' folders before any still is decoded, and
// narrows folders that older runs made open to others, without making any where there are none.
TEST(StillDecodedFiles, theSweepAtStartRemovesDeadRunsAndNarrowsTheFolders)
{
    QTemporaryDir dir;
    StandardFolders::setRootForTesting(dir.path());
    const QString shared = StandardFolders::caches() + QStringLiteral("/Quintara/Stills");
    StillDecodedRuns::sweepAsTheProgramStarts().wait();
    EXPECT_FALSE(QFileInfo::exists(StandardFolders::caches())) << "nothing is made";

    const QByteArray live = StillDecodedRuns::ownName(901);
    writeFile(shared + u'/' + QString::fromLatin1(deadRun(3)) + QStringLiteral("/still"), "pixels");
    writeFile(shared + u'/' + QString::fromLatin1(live) + QStringLiteral("/still"), "pixels");
    for (const QString& folder : {StandardFolders::caches() + QStringLiteral("/Quintara"), shared})
        ASSERT_TRUE(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    StillDecodedRuns::sweepAsTheProgramStarts().wait();
    EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QString::fromLatin1(live)});
    EXPECT_EQ(modeOf(StandardFolders::caches() + QStringLiteral("/Quintara")), 0700);
    EXPECT_EQ(modeOf(shared), 0700);
    StandardFolders::clearRootForTesting();
}

// The runs alive at once keep no more than the bound together: a run that finds the others
// holding it all takes back room for its fair share, the stills written longest ago first, and
// what a dead run left counts for nothing.
TEST(StillDecodedFiles, theRunsAliveTogetherKeepWithinOneBound)
{
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("Stills"));
    ASSERT_TRUE(QDir().mkpath(shared));
    const QImage still = picture(QSize(32, 32), QImage::Format_RGB32, Qt::blue);
    const qint64 onDisk = still.sizeInBytes() + 24;
    const qint64 bound = 4 * onDisk + 100;
    writeFile(shared + u'/' + QString::fromLatin1(deadRun(4)) + QStringLiteral("/still"), QByteArray(int(bound), 'x'));
    const auto recalled = [](StillDecodedFiles& files, std::initializer_list<const char*> keys) {
        int found = 0;
        for (const char* key : keys)
            found += files.recall(key).has_value();
        return found;
    };

    StillDecodedFiles first(FolderHandle::open(shared), bound);
    for (const char* key : {"1", "2", "3", "4"})
        first.keep(key, still);
    EXPECT_EQ(bytesUnder(shared), 4 * onDisk) << "the dead run's still is swept, and one run has the whole bound";
    {
        StillDecodedFiles second(FolderHandle::open(shared), bound);
        for (const char* key : {"a", "b"}) {
            second.keep(key, still);
            EXPECT_LE(bytesUnder(shared), bound) << key;
        }
        EXPECT_EQ(recalled(second, {"a", "b"}), 2) << "its share beside a run that held the whole bound";
        EXPECT_EQ(recalled(first, {"1", "2", "3", "4"}), 2) << "the first gave back what it held past its share";
        first.keep("5", still);
        second.keep("c", still);
        EXPECT_LE(bytesUnder(shared), bound);
        EXPECT_EQ(recalled(first, {"5"}) + recalled(second, {"c"}), 2);
    }
    // The second run gone, the first has the whole bound again.
    for (const char* key : {"6", "7"})
        first.keep(key, still);
    EXPECT_EQ(recalled(first, {"5", "6", "7"}), 3);
    EXPECT_EQ(bytesUnder(shared), 4 * onDisk);
}
