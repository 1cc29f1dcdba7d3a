/*
 * Checks that files from outside are read only if they are regular files, and by the descriptor
 * that was opened. The first two tests cover OpenedFile itself: positioned reads, the size limit
 * and the reason given for each refusal. The other two run one table of media, image and XMP
 * readers against symbolic links and named pipes. Each of these first shows that the ordinary file
 * can be read, so that a later refusal means something. NamedPipe bounds the waiting, since a
 * reader that opened a pipe could block for good.
 */
#include "Platform/Stills/ImageFile.h"
#include "Platform/Stills/IsoBmff.h"
#include "Platform/Media/MediaAudio.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaWindowReader.h"
#include "Platform/Files/OpenedFile.h"
#include "Platform/Xmp/Xmp.h"
#include "support/BoxFixtures.h"
#include "support/MediaFixtures.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

TEST(OpenedFileTest, opensARegularFileOnceAndReadsFromItsDescriptor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
    file.close();

    auto opened = OpenedFile::open(path);
    ASSERT_TRUE(opened.has_value()) << opened.error().description().toStdString();
    EXPECT_EQ(opened->size(), 10);
    // The name may go or point elsewhere now: the descriptor still reads the file that was opened.
    ASSERT_TRUE(QFile::remove(path));
    char middle[4] = {};
    // Offset 3 with length 4 gives 3456. The position is passed with each call, so the order of
    // reads does not matter.
    EXPECT_EQ(opened->readAt(3, middle, 4), 4);
    EXPECT_EQ(QByteArray(middle, 4), "3456");
    // Only bytes 8 and 9 are left of the ten, so two of the four come back; a short count is no
    // error.
    EXPECT_EQ(opened->readAt(8, middle, 4), 2) << "fewer bytes only at the end";
    // Starts at the first byte whatever readAt read before.
    EXPECT_EQ(opened->readAll().value(), "0123456789");
    // The argument is the largest size accepted: 10 bytes against 9 fails with EFBIG instead of
    // giving a shortened result.
    EXPECT_EQ(opened->readAll(9).error().code, EFBIG);
}

TEST(OpenedFileTest, refusesLinksPipesDevicesAndFoldersAndSaysWhat)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.jpg"));
    // The target exists and is a regular file, so the link is refused for being a link and not for
    // dangling.
    QFile(file).open(QIODevice::WriteOnly);
    const QString link = dir.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(file, link));
    const NamedPipe pipe(dir.filePath(QStringLiteral("x.jpg")));
    ASSERT_TRUE(pipe.made());

    struct Case {
        QString path;
        QString reason;
    };
    const QList<Case> refused = {
        {link, QStringLiteral("it is a symbolic link, not a regular file")},
        {pipe.path(), QStringLiteral("it is a named pipe, not a regular file")},
        {QStringLiteral("/dev/null"), QStringLiteral("it is a device, not a regular file")},
        {dir.path(), qt_error_string(EISDIR)},
        {dir.filePath(QStringLiteral("missing.jpg")), qt_error_string(ENOENT)},
        {QString(), qt_error_string(ENOENT)},
    };
    // The whole loop runs under one limit of five seconds, because the pipe among the cases would
    // block a plain open.
    EXPECT_TRUE(pipe.returnsWithin(5s, [&] {
        for (const Case& c : refused) {
            const auto opened = OpenedFile::open(c.path);
            ASSERT_FALSE(opened.has_value()) << c.path.toStdString();
            EXPECT_EQ(opened.error().operation, QStringLiteral("read"));
            EXPECT_EQ(opened.error().path, c.path);
            EXPECT_EQ(opened.error().reason, c.reason) << c.path.toStdString();
        }
    }));
}

namespace {

// Every reader of outside files, each answering whether it read the file.
struct OutsideReader {
    const char* name;
    bool still;  // reads stills, else movies
    std::function<bool(const QString&)> reads;
};

// A reader added here is covered by both tests below. If it succeeds only on files with special
// content, the link test also has to pick a suitable target for it.
QList<OutsideReader> outsideReaders()
{
    return {
        {"probe", false, [](const QString& p) { return Media::probe(p).has_value(); }},
        {"frame reader", false, [](const QString& p) { return MediaFrameReader::open(p).has_value(); }},
        {"window reader", false, [](const QString& p) { return MediaWindowReader::open(p).has_value(); }},
        {"audio", false, [](const QString& p) { return Media::decodeAudio(p, {}).has_value(); }},
        {"movie XMP", false, [](const QString& p) { return IsoBmff::findXmpPacket(p).has_value(); }},
        {"image header", true, [](const QString& p) { return ImageFile::readHeader(p).has_value(); }},
        {"image", true, [](const QString& p) { return ImageFile::load(p, 64).has_value(); }},
        {"still XMP", true, [](const QString& p) { return Xmp::readImage(p).has_value(); }},
        {"still type", true, [](const QString& p) { return Xmp::imageMimeType(p).has_value(); }},
    };
}

}  // namespace

// A final link is not followed: whatever it points at, the name is not the file that was chosen.
TEST(OpenedFileTest, noReaderFollowsAFinalSymbolicLink)
{
    QTemporaryDir dir;
    const QString movie = MediaFixtures::writeClip(dir.filePath(QStringLiteral("clip.mp4")));
    // The movie XMP reader answers "none" for a movie without a packet: this one has one.
    const QString boxes = dir.filePath(QStringLiteral("boxes.mp4"));
    QFile boxFile(boxes);
    ASSERT_TRUE(boxFile.open(QIODevice::WriteOnly));
    // A file type box followed by a uuid box with the packet is enough for the XMP search; there
    // is no video in this file, so the other movie readers get the real clip.
    boxFile.write(BoxFixtures::box("ftyp", "isom") +
                  BoxFixtures::uuidBox(BoxFixtures::xmpUuid(), BoxFixtures::xmpPacket("http://ns.example/", "ex", "a", "b")));
    boxFile.close();
    const QString still = MediaFixtures::writeJpeg(dir.filePath(QStringLiteral("photo.jpg")), QSize(32, 24));
    ASSERT_FALSE(movie.isEmpty());
    ASSERT_FALSE(still.isEmpty());
    // The still XMP reader answers "none" for a file without a packet, so it reads a tagged one.
    ASSERT_TRUE(Xmp::writeCopy(still, dir.filePath(QStringLiteral("tagged.jpg")),
                               XmpUpdate{{}, {}, {XmpProperty{QStringLiteral("dc:title"), {QStringLiteral("t")}, false}}})
                    .has_value());
    const QString tagged = dir.filePath(QStringLiteral("tagged.jpg"));
    const QString movieLink = dir.filePath(QStringLiteral("link.mp4"));
    const QString boxesLink = dir.filePath(QStringLiteral("boxes-link.mp4"));
    const QString stillLink = dir.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(movie, movieLink));
    ASSERT_TRUE(QFile::link(boxes, boxesLink));
    ASSERT_TRUE(QFile::link(tagged, stillLink));

    for (const OutsideReader& reader : outsideReaders()) {
        // Compares the text, not the pointers. The name has to match the table's entry; otherwise
        // that reader would be given the clip, which has no packet.
        const bool boxReader = QByteArrayView(reader.name) == "movie XMP";
        const QString target = reader.still ? tagged : boxReader ? boxes : movie;
        const QString link = reader.still ? stillLink : boxReader ? boxesLink : movieLink;
        // Without this check a reader that fails on everything would pass the next one.
        EXPECT_TRUE(reader.reads(target)) << reader.name << " cannot read the file itself";
        EXPECT_FALSE(reader.reads(link)) << reader.name << " followed the link";
    }
}

// A file that was a photo a moment ago is now a pipe: no reader waits on it.
TEST(OpenedFileTest, noReaderWaitsOnAFileSwappedForAPipe)
{
    QTemporaryDir dir;
    const QString movie = MediaFixtures::writeClip(dir.filePath(QStringLiteral("clip.mp4")));
    const QString still = MediaFixtures::writeJpeg(dir.filePath(QStringLiteral("photo.jpg")), QSize(32, 24));
    // Shows that both files are readable before the swap, so the failures below come from the
    // pipes.
    ASSERT_TRUE(Media::probe(movie).has_value());
    ASSERT_TRUE(ImageFile::load(still, 64).has_value());
    const NamedPipe moviePipe(dir.filePath(QStringLiteral("pipe.mp4")));
    const NamedPipe stillPipe(dir.filePath(QStringLiteral("pipe.jpg")));
    ASSERT_TRUE(moviePipe.made() && stillPipe.made());
    // Rename puts the pipe at the movie's name in one step, replacing the file there. Both names
    // lie in the same folder, as rename cannot cross file systems.
    ASSERT_EQ(::rename(QFile::encodeName(moviePipe.path()).constData(), QFile::encodeName(movie).constData()), 0);
    ASSERT_EQ(::rename(QFile::encodeName(stillPipe.path()).constData(), QFile::encodeName(still).constData()), 0);
    // The loop uses the names where the pipes now are; the names they were made under are gone.
    const NamedPipe movieAtItsName(movie);  // opened for writing by returnsWithin if a reader hangs
    const NamedPipe stillAtItsName(still);

    for (const OutsideReader& reader : outsideReaders()) {
        const NamedPipe& pipe = reader.still ? stillAtItsName : movieAtItsName;
        // Starts as true, so the check below passes only if the reader came back and answered no.
        bool read = true;
        EXPECT_TRUE(pipe.returnsWithin(5s, [&] { read = reader.reads(pipe.path()); })) << reader.name << " waited";
        EXPECT_FALSE(read) << reader.name;
    }
}
