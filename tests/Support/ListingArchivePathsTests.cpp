/*
 * Checks that paths read from a bundle stay inside it, that destinations stay inside their folder,
 * and that staging folders are cleaned up or swapped into place. The fixture builds a small bundle
 * next to a folder named elsewhere in one temporary directory, so a path or link that escapes has
 * a real file to reach. A refusal therefore comes from the path rules and not from a missing
 * target. The staging test follows the order the code needs: create, fill, replace, then release.
 */
#include "Support/ListingArchivePaths.h"
#include "Support/ListingArchiveStaging.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE returns from the function it stands in, which must return void. A failed open ends
// only this helper; the calling test goes on with a failure recorded.
void writeArchiveFixture(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ListingArchivePathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeArchiveFixture(bundle("sources/0/a.jpg"));
        writeArchiveFixture(outside("secret.txt"), "secret");
    }
    // With no argument this is the bundle folder itself, without a trailing slash.
    QString bundle(const QString& relative = {}) const
    {
        return relative.isEmpty() ? m_dir.filePath(QStringLiteral("b.quintara"))
                                  : m_dir.filePath(QStringLiteral("b.quintara/") + relative);
    }
    QString outside(const QString& relative) const { return m_dir.filePath(QStringLiteral("elsewhere/") + relative); }

    // Holds both the bundle and the folder outside it, and removes them with the fixture, so each
    // test starts from a new tree.
    QTemporaryDir m_dir;
};

}  // namespace

TEST(ListingArchivePlainPathTest, onlyRelativePathsOfRealNamesPass)
{
    // Two dots are refused only as a whole path component; inside a longer name such as "a..b"
    // they are ordinary characters.
    for (const char* good : {"a.jpg", "sources/0/a.jpg", "audio/..hidden", "a..b"})
        EXPECT_TRUE(ListingArchivePaths::plainRelative(QString::fromUtf8(good))) << good;
    // "a//b" and "a/" are refused because splitting them at the slashes leaves an empty component.
    for (const char* bad : {"", "/etc/passwd", "../x", "sources/../../x", "a/./b", "a//b", "a/", "..", "."})
        EXPECT_FALSE(ListingArchivePaths::plainRelative(QString::fromUtf8(bad))) << bad;
}

TEST_F(ListingArchivePathsTest, aFileInsideTheBundleIsFoundAndEveryWayOutIsRefused)
{
    ASSERT_TRUE(QFile::link(outside("secret.txt"), bundle("sources/0/link.jpg")));
    // An empty relative path names the outside folder itself, so sources/1 becomes a link to a
    // folder and sources/1/secret.txt resolves to a real file outside.
    ASSERT_TRUE(QFile::link(outside(""), bundle("sources/1")));
    QDir().mkpath(bundle("sources/2"));
    const NamedPipe pipe(bundle("sources/2/pipe.jpg"));
    ASSERT_TRUE(pipe.made());

    EXPECT_EQ(ListingArchivePaths::fileInside(bundle(), QStringLiteral("sources/0/a.jpg")), bundle("sources/0/a.jpg"));
    // ENOENT is kept for a plain path with nothing at its end. A path that breaks the rules, or
    // leads to something other than a regular file, gives EINVAL. The last entry climbs three
    // levels from sources/0 to the temporary directory and would find secret.txt there.
    const struct {
        const char* relative;
        int code;
    } refused[] = {
        {"sources/0/missing.jpg", ENOENT},
        {"sources/0/link.jpg", EINVAL},    // a link, even to a regular file
        {"sources/1/secret.txt", EINVAL},  // a folder on the way leads out
        {"sources/2/pipe.jpg", EINVAL},
        {"sources/0", EINVAL},             // a folder
        {"../elsewhere/secret.txt", EINVAL},
        {"sources/0/../../../elsewhere/secret.txt", EINVAL},
    };
    for (const auto& c : refused) {
        const auto found = ListingArchivePaths::fileInside(bundle(), QString::fromUtf8(c.relative));
        // This must be an assertion that stops the test, as error() is only meaningful when no
        // path was returned.
        ASSERT_FALSE(found) << c.relative;
        EXPECT_EQ(found.error().code, c.code) << c.relative;
    }
    const auto absolute = ListingArchivePaths::fileInside(bundle(), outside("secret.txt"));
    ASSERT_FALSE(absolute);
    EXPECT_EQ(absolute.error().code, EINVAL);
}

TEST_F(ListingArchivePathsTest, aDestinationLandsInsideItsFolderWithItsParentsMade)
{
    const QString media = m_dir.filePath(QStringLiteral("media"));
    QDir().mkpath(media);
    const auto made = ListingArchivePaths::destinationInside(media, QStringLiteral("3/clip.mov"));
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, media + QStringLiteral("/3/clip.mov"));
    EXPECT_TRUE(QFileInfo(media + QStringLiteral("/3")).isDir());

    ASSERT_TRUE(QFile::link(outside(""), media + QStringLiteral("/out")));
    for (const char* bad : {"../x.jpg", "/tmp/x.jpg", "out/x.jpg", "out/deep/er/x.jpg"})
        EXPECT_FALSE(ListingArchivePaths::destinationInside(media, QString::fromUtf8(bad))) << bad;
    // For "out/deep/er/x.jpg" the link has to be noticed before any parent is made; creating the
    // parents first would leave elsewhere/deep behind even though the call then fails.
    EXPECT_FALSE(QFileInfo::exists(outside("deep"))) << "no folder is made outside on the way to a refusal";
}

TEST_F(ListingArchivePathsTest, stagingGoesUnlessReleasedAndReplacesWhateverStoodAtTheDestination)
{
    // Declared outside the block so that the path is still known once the staging object has been
    // destroyed, which is what removes the folder and its contents.
    QString abandoned;
    {
        auto staging = ListingArchiveStaging::create(m_dir.path());
        ASSERT_TRUE(staging);
        abandoned = staging->path();
        writeArchiveFixture(abandoned + QStringLiteral("/sources/0/a.jpg"));
    }
    EXPECT_FALSE(QFileInfo::exists(abandoned));

    // An older bundle is replaced whole: none of its files survive.
    writeArchiveFixture(bundle("old-only.txt"));
    auto staging = ListingArchiveStaging::create(m_dir.path());
    ASSERT_TRUE(staging);
    writeArchiveFixture(staging->path() + QStringLiteral("/project.json"), "{}");
    ASSERT_TRUE(ListingArchiveStaging::replace(staging->path(), bundle()));
    // After the swap there is nothing left for the object to clean up, and release() ends its duty
    // to remove the staging folder.
    staging->release();
    EXPECT_TRUE(QFileInfo::exists(bundle("project.json")));
    EXPECT_FALSE(QFileInfo::exists(bundle("old-only.txt")));

    // A link at the destination is replaced itself; what it pointed at is left alone.
    const QString linked = m_dir.filePath(QStringLiteral("linked.quintara"));
    ASSERT_TRUE(QFile::link(outside(""), linked));
    auto second = ListingArchiveStaging::create(m_dir.path());
    ASSERT_TRUE(second);
    ASSERT_TRUE(ListingArchiveStaging::replace(second->path(), linked));
    second->release();
    EXPECT_FALSE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside("secret.txt")));
    // The three are elsewhere, b.quintara and linked.quintara. QDir::Hidden matters because
    // staging names begin with a dot and would otherwise go uncounted.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3)
        << "no staging or set-aside folder is left";
}
