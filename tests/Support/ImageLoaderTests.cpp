/*
 * Exercises the image loader from finding files to decoding them. The scans sort a folder tree or
 * a list of picked files into usable paths, counts of skipped kinds and named exceptions, with
 * natural ordering tested separately. The loading tests check size limits and failure results for
 * photos and logos, then refuse SVG logos that point outside themselves and named pipes that would
 * block a reader. Each test builds its own files under a temporary root.
 */
#include "Support/ImageLoader.h"
#include "Platform/Log.h"
#include "support/MediaFixtures.h"
#include "support/NamedPipe.h"
#include "support/SvgFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ImageLoaderTest : public ::testing::Test {
protected:
    // The default content is one byte and not an image. That is enough for the scans, which accept
    // such a file by its name, while an empty file is reported as unreadable.
    QString file(const QString& relative, const QByteArray& bytes = "x") { return m_root.writeFile(relative, bytes); }
    QString at(const QString& relative) const { return m_root.filePath(relative); }

    TempAppRoot m_root;
};

TEST_F(ImageLoaderTest, folderScanWalksTheTreeInNaturalOrder)
{
    file(QStringLiteral("media/b/IMG_10.jpg"));
    file(QStringLiteral("media/b/IMG_2.jpg"));
    file(QStringLiteral("media/b/A.jpg"));
    file(QStringLiteral("media/a/Z.jpg"));
    file(QStringLiteral("media/clip.MP4"));
    file(QStringLiteral("media/Selects/s.mov"));
    file(QStringLiteral("media/a.jpg"), QByteArray());
    file(QStringLiteral("media/notes.txt"));
    // Counted under its extension in lower case, so .CR3 appears as cr3.
    file(QStringLiteral("media/IMG_9.CR3"));
    file(QStringLiteral("media/README"));
    // The Annotations, TRUE and originals folders are passed over whole, without a count or a
    // name. Entering them would add two photos to the result and raise the cr3 count to 2.
    // Selects, by contrast, is an ordinary folder and is entered.
    file(QStringLiteral("media/Annotations/x.jpg"));
    file(QStringLiteral("media/TRUE/y.jpg"));
    file(QStringLiteral("media/originals/deep/z.cr3"));
    // Hidden files and the contents of hidden folders are also left out silently in a folder scan.
    file(QStringLiteral("media/.hidden.jpg"));
    file(QStringLiteral("media/.cache/inside.jpg"));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("media/b/A.jpg")), at(QStringLiteral("media/link.jpg"))));
    // This link points back to the scanned folder itself, so a walk that followed links would keep
    // coming round to the same files.
    ASSERT_TRUE(QFile::link(at(QStringLiteral("media")), at(QStringLiteral("media/b/loop"))));
    // Never opened: a reader would wait on it for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at(QStringLiteral("media/pipe_photo.jpg"))).constData(), 0600), 0);

    const auto result = ImageLoader::scanFolder(at(QStringLiteral("media")));

    // Ends with the slash, so its length cuts an absolute path down to the part inside the folder
    // further below.
    const QString root = QDir(at(QStringLiteral("media"))).absolutePath() + QLatin1Char('/');
    // Paths are compared piece by piece: a/ comes before b/, IMG_2 before IMG_10 because digits
    // compare as numbers, and clip.MP4 before Selects because case is ignored.
    EXPECT_EQ(result.urls, (QStringList{root + "a/Z.jpg", root + "b/A.jpg", root + "b/IMG_2.jpg", root + "b/IMG_10.jpg",
                                        root + "clip.MP4", root + "Selects/s.mov"}));
    EXPECT_EQ(result.skipped, (QMap<QString, int>{{QStringLiteral("unreadable"), 1},
                                                  {QStringLiteral("txt"), 1},
                                                  {QStringLiteral("cr3"), 1}}));
    QStringList passed;
    QStringList named;
    // An entry with a key was counted under that key in skipped, while one without a key is
    // uncounted and explains itself in why. Both lists are sorted afterwards, so the order of
    // passedOver is not tested here.
    for (const ImageLoader::PassedOver& file : result.passedOver)
        if (file.key.isEmpty())
            named.append(file.path.mid(root.size()) + QStringLiteral(": ") + file.why);
        else
            passed.append(file.key + u' ' + file.path.mid(root.size()));
    passed.sort();
    named.sort();
    EXPECT_EQ(passed, (QStringList{"cr3 IMG_9.CR3", "txt notes.txt", "unreadable a.jpg"})) << "each one counted is named";
    EXPECT_EQ(named, (QStringList{"README: without an extension it is neither a photo nor a clip",
                                  "b/loop: it is a link, and a folder's links are not followed",
                                  "link.jpg: it is a link, and a folder's links are not followed",
                                  "pipe_photo.jpg: it is a named pipe, not a regular file"}))
        << "and so is each one left out uncounted";
}

TEST_F(ImageLoaderTest, missingFolderScansEmpty)
{
    // A folder that does not exist gives an empty result, the same as a default one, and not an
    // error.
    EXPECT_EQ(ImageLoader::scanFolder(at(QStringLiteral("nowhere"))), ImageLoader::ScanResult{});
}

TEST_F(ImageLoaderTest, severalFoldersScanOneResultEachCountingEveryFileOfAll)
{
    file(QStringLiteral("one/b.jpg"));
    file(QStringLiteral("one/a.txt"));
    file(QStringLiteral("two/c.mov"));
    QList<std::pair<int, int>> steps;
    // The total covers all folders together and includes files that end up skipped: two in the
    // first, one of them a.txt, plus one in the second make 3. The count carries on across the
    // folder boundary instead of starting again.
    const auto results = ImageLoader::scanFolders({at(QStringLiteral("one")), at(QStringLiteral("two"))}, {},
                                                  [&](int done, int total) { steps.append({done, total}); });

    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0], ImageLoader::scanFolder(at(QStringLiteral("one"))));
    EXPECT_EQ(results[1], ImageLoader::scanFolder(at(QStringLiteral("two"))));
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    // With the stop requested before the scan begins, either no result or a first one without
    // files is acceptable, but no progress may be reported.
    std::stop_source stopped;
    stopped.request_stop();
    int calls = 0;
    const auto none = ImageLoader::scanFolders({at(QStringLiteral("one"))}, stopped.get_token(), [&](int, int) { ++calls; });
    EXPECT_TRUE(none.isEmpty() || none.first().urls.isEmpty());
    EXPECT_EQ(calls, 0);
}

TEST_F(ImageLoaderTest, fileListScanTakesExactlyTheFiles)
{
    const QString z = file(QStringLiteral("a/Z.jpg"));
    const QString a = file(QStringLiteral("b/A.jpg"));
    const QString hidden = file(QStringLiteral("b/.hidden.jpg"));
    const QString empty = file(QStringLiteral("b/empty.png"), QByteArray());
    const QString raw = file(QStringLiteral("b/IMG_1.CR3"));
    const QString readme = file(QStringLiteral("b/README"));
    const QString missing = at(QStringLiteral("b/missing.heic"));
    const QString pipe = at(QStringLiteral("b/pipe_photo.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    // The hidden file is accepted here, unlike in a folder scan, because it was picked itself. The
    // expected order goes by file name and not by path: Z.jpg comes last although its folder a
    // sorts before b.
    const auto result = ImageLoader::scanFiles({z, at(QStringLiteral("a")), a, hidden, empty, raw, readme, missing, pipe});

    // A file whose attributes cannot be read is kept on the strength of its name.
    EXPECT_EQ(result.urls, (QStringList{hidden, a, missing, z}));
    EXPECT_EQ(result.skipped, (QMap<QString, int>{{QStringLiteral("unreadable"), 1}, {QStringLiteral("cr3"), 1}}));
    // Entries keep the order in which the files were given; sorted by name, the pipe would come
    // before README.
    EXPECT_EQ(result.passedOver,
              (QList<ImageLoader::PassedOver>{
                  {empty, QStringLiteral("unreadable")},
                  {raw, QStringLiteral("cr3")},
                  {readme, QString(), QStringLiteral("without an extension it is neither a photo nor a clip")},
                  {pipe, QString(), QStringLiteral("it is a named pipe, not a regular file")}}))
        << "the picked folder is not named: folders are another caller's";
}

TEST_F(ImageLoaderTest, naturalOrder)
{
    // Numbers are settled before the text after them, so x9y precedes x10a. file1 and file01 have
    // equal values, yet the one with fewer leading zeros goes first, so two different names do not
    // compare as equal.
    const struct {
        const char* a;
        const char* b;
    } ascending[] = {
        {"IMG_2.jpg", "IMG_10.jpg"}, {"img_2.jpg", "IMG_10.jpg"}, {"a/Z.jpg", "b/A.jpg"}, {"abc", "abcd"},
        {"x9y", "x10a"},             {"apple", "Banana"},         {"1", "a"},             {"file1", "file01"},
    };
    // Both directions are checked because sorting needs a comparison whose sign flips when its
    // arguments are swapped.
    for (const auto& c : ascending) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_LT(ImageLoader::naturalCompare(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), 0);
        EXPECT_GT(ImageLoader::naturalCompare(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), 0);
    }
    EXPECT_EQ(ImageLoader::naturalCompare(QStringLiteral("IMG_7.JPG"), QStringLiteral("IMG_7.JPG")), 0);
}

TEST_F(ImageLoaderTest, loadsStillsAndLogos)
{
    // The limit applies to the longer side after the picture is turned upright: 400 by 300 becomes
    // 300 by 400, and scaling 400 down to 100 leaves 75 by 100.
    const QString still = MediaFixtures::writeJpeg(at(QStringLiteral("s.jpg")), QSize(400, 300), 6);
    EXPECT_EQ(ImageLoader::loadImage(still, 100)->size(), QSize(75, 100));
    EXPECT_EQ(ImageLoader::loadLogoImage(still, 100)->size(), QSize(75, 100));

    const QString svg = MediaFixtures::writeSvg(at(QStringLiteral("logo.svg")), QSize(200, 100));
    EXPECT_EQ(ImageLoader::loadLogoImage(svg, 50)->size(), QSize(50, 25));
    EXPECT_EQ(ImageLoader::loadLogoImage(svg, 1000)->size(), QSize(200, 100)) << "never enlarged";

    // Undecodable content and a missing file both come back as an empty optional, so callers must
    // test the result before using it.
    const QString junk = file(QStringLiteral("junk.png"), "junk");
    EXPECT_FALSE(ImageLoader::loadImage(junk, 100));
    EXPECT_FALSE(ImageLoader::loadLogoImage(junk, 100));
    EXPECT_FALSE(ImageLoader::loadImage(at(QStringLiteral("missing.jpg")), 100));
}

// The reader of every logo a card, sting, outro or cover draws.
TEST_F(ImageLoaderTest, aLogoNeverDrawsAFileOfThisMachine)
{
    // The file's path is 120 characters long however deep the temporary folder lies, and a
    // reference that long is shown by its first 80 and an ellipsis.
    const QString name = QStringLiteral("/secret.png");
    // Takes up what the root path, one slash and the 11 characters of the name leave of 120. A
    // root of 20 characters gives 120 - 20 - 1 - 11 = 88.
    const qsizetype filler = 120 - m_root.path().size() - 1 - name.size();
    // A temporary folder with a very long path leaves no room for the filler, and the test then
    // stops here instead of comparing wrong lengths.
    ASSERT_GT(filler, 0) << m_root.path().toStdString();
    const QString secret =
        MediaFixtures::writePng(at(QString(filler, u'd') + name), QSize(20, 20), Qt::red);
    ASSERT_EQ(secret.size(), 120) << secret.toStdString();
    const QString shown = secret.left(80) + u'\u2026';
    // The picture exists and is a valid PNG, so a refusal cannot be put down to a broken
    // reference. Each shape overwrites the same logo file.
    for (const SvgFixtures::Shape& shape : SvgFixtures::outsidePictureShapes(secret)) {
        const QString logo = file(QStringLiteral("branding/logo.svg"), shape.bytes);
        // A fresh capture for each shape, so that a message logged for an earlier one cannot
        // satisfy the check.
        Log::Capture log;
        EXPECT_FALSE(ImageLoader::loadLogoImage(logo, 100).has_value()) << shape.name;
        EXPECT_FALSE(ImageLoader::loadImage(logo, 100).has_value()) << shape.name;
        EXPECT_TRUE(log.contains(QStringLiteral("Quintara: \u201C%1\u201D refers to something outside itself and is not drawn: "
                                                "the reference \u201C%2\u201D.")
                                     .arg(logo, shown)))
            << shape.name << "\n" << log.lines().join(u'\n').toStdString();
    }
    QFile picture(secret);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // The counterpart to the refusals: the same picture embedded in the SVG itself, here also
    // compressed, must be drawn.
    const QString inlined = file(QStringLiteral("branding/inline.svgz"), SvgFixtures::gzipped(SvgFixtures::inlinePictureSvg(picture.readAll())));
    const auto drawn = ImageLoader::loadLogoImage(inlined, 100);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->size(), QSize(20, 20));
    // The size alone would also fit an empty canvas; the red pixel in the middle shows that the
    // embedded picture was painted.
    EXPECT_EQ(drawn->pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(ImageLoaderTest, namedPipesAreRefusedAtOnce)
{
    // Opening a pipe for reading normally waits until a writer appears, so a loader that opened
    // one would hang. The two names cover the photo and the SVG ending.
    const NamedPipe still(at(QStringLiteral("x.jpg")));
    const NamedPipe logo(at(QStringLiteral("x.svg")));
    ASSERT_TRUE(still.made() && logo.made());
    // Each watchdog can only free a reader stuck on its own pipe.
    const auto loadStill = [&] {
        EXPECT_FALSE(ImageLoader::loadImage(still.path(), 100));
        EXPECT_FALSE(ImageLoader::loadLogoImage(still.path(), 100));
    };
    // The five seconds are an upper limit for a stuck reader, not an expected duration; a refusal
    // returns without waiting.
    EXPECT_TRUE(still.returnsWithin(std::chrono::seconds(5), loadStill));
    EXPECT_TRUE(logo.returnsWithin(std::chrono::seconds(5), [&] { EXPECT_FALSE(ImageLoader::loadLogoImage(logo.path(), 100)); }));
}

}  // namespace
