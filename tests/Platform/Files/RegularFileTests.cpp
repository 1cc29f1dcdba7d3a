/*
 * Checks that a path is accepted for reading only when it leads to a regular file, and that the
 * media, image and metadata readers keep to the same rule. The pipes are real ones in a temporary
 * directory, so opening one in the ordinary blocking way would hang; such calls therefore run
 * inside returnsWithin with a limit of five seconds. The first test covers the check itself and
 * the wording of its errors, the second sends pipes through the readers.
 */
#include "Platform/Stills/ImageFile.h"
#include "Platform/Stills/IsoBmff.h"
#include "Platform/Media/MediaAudio.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/Xmp/Xmp.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(RegularFileTest, onlyRegularFilesPassAndTheErrorSaysWhatThePathIs)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.jpg"));
    // The unnamed QFile creates an empty file and closes it as the statement ends; the check needs
    // no content.
    QFile(file).open(QIODevice::WriteOnly);
    const QString link = dir.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(file, link));
    const NamedPipe pipe(dir.filePath(QStringLiteral("x.jpg")));
    ASSERT_TRUE(pipe.made());

    EXPECT_TRUE(RegularFile::check(file).has_value());
    EXPECT_TRUE(RegularFile::check(link).has_value()) << "links are followed";
    struct Case {
        QString path;
        QString reason;
    };
    // The directory and missing cases take their text from qt_error_string, so they follow the
    // system's own wording. An empty path counts as a missing one.
    const QList<Case> refused = {
        {pipe.path(), QStringLiteral("it is a named pipe, not a regular file")},
        {QStringLiteral("/dev/null"), QStringLiteral("it is a device, not a regular file")},
        {dir.path(), qt_error_string(EISDIR)},
        {dir.filePath(QStringLiteral("missing.jpg")), qt_error_string(ENOENT)},
        {QString(), qt_error_string(ENOENT)},
    };
    for (const Case& c : refused) {
        const auto checked = RegularFile::check(c.path);
        ASSERT_FALSE(checked.has_value()) << c.path.toStdString();
        EXPECT_EQ(checked.error().operation, QStringLiteral("read"));
        EXPECT_EQ(checked.error().path, c.path);
        EXPECT_EQ(checked.error().reason, c.reason) << c.path.toStdString();
    }

    // A default expected holds a value, 0, so the last check passes only if the lambda ran and
    // stored an error.
    std::expected<int, FileError> opened;
    EXPECT_TRUE(pipe.returnsWithin(5s, [&] { opened = RegularFile::openForReading(pipe.path()); }));
    EXPECT_FALSE(opened.has_value());
}

// A pipe named like media, as an imported folder may hold one: every reader refuses it at once
// instead of waiting for a writer that never comes.
TEST(RegularFileTest, mediaAndImageReadersRefuseANamedPipeAtOnce)
{
    QTemporaryDir dir;
    const NamedPipe movie(dir.filePath(QStringLiteral("x.mp4")));
    const NamedPipe still(dir.filePath(QStringLiteral("x.jpg")));
    ASSERT_TRUE(movie.made() && still.made());

    // A failed ASSERT returns from the lambda alone, and it needs a lambda that returns void.
    const auto readMovie = [&] {
        const auto probed = Media::probe(movie.path());
        ASSERT_FALSE(probed.has_value());
        EXPECT_EQ(probed.error().code, MediaError::Code::openFailed);
        EXPECT_EQ(probed.error().detail, QStringLiteral("it is a named pipe, not a regular file"));
        EXPECT_FALSE(Media::grabFrame(movie.path(), {}).has_value());
        EXPECT_FALSE(MediaFrameReader::open(movie.path()).has_value());
        EXPECT_FALSE(Media::decodeAudio(movie.path(), {}).has_value());
        EXPECT_FALSE(IsoBmff::findXmpPacket(movie.path()).has_value());
    };
    const auto readStill = [&] {
        const auto loaded = ImageFile::load(still.path(), 100);
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error().code, ImageError::Code::openFailed);
        EXPECT_EQ(loaded.error().detail, QStringLiteral("it is a named pipe, not a regular file"));
        EXPECT_FALSE(ImageFile::readHeader(still.path()).has_value());
        EXPECT_EQ(Xmp::readImage(still.path()).error().code, ImageError::Code::openFailed);
        EXPECT_FALSE(Xmp::imageMimeType(still.path()).has_value());
        EXPECT_FALSE(Xmp::writeCopy(still.path(), dir.filePath(QStringLiteral("tagged.jpg")), {}).has_value());
    };
    EXPECT_TRUE(movie.returnsWithin(5s, readMovie)) << "a movie reader waited on the pipe";
    EXPECT_TRUE(still.returnsWithin(5s, readStill)) << "an image reader waited on the pipe";
    // QDir lists pipes only with the System flag, and Hidden would show a dotted temporary file.
    // The two entries are the pipes, so a leftover tagged.jpg would make three.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 2)
        << "nothing written beside the pipes";
}
