/*
 * Follows a reference to a user's file from its stored form to its use. A FileRef pairs a path
 * with an optional bookmark and display name; url() prefers the bookmark and falls back to the
 * path. AccessSession opens access for a list of such references and holds it until its last owner
 * goes, which the tests see in SecurityScope's counts per path. BrandAssetStore copies a picked
 * file into the brand folder and answers with a reference to the copy. The tests that touch files
 * do so under a TempAppRoot.
 */
#include "Platform/SecurityScope.h"
#include "Platform/AccessSession.h"
#include "Support/AppPaths.h"
#include "Support/BrandAssetStore.h"
#include "Platform/FileRef.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(FileRefTest, jsonFormKeepsOnlySetKeysAndBookmarkBytesUnchanged)
{
    const FileRef plain{QStringLiteral("/a/b"), std::nullopt, std::nullopt};
    EXPECT_EQ(toJson(plain).keys(), QStringList({QStringLiteral("path")}));
    EXPECT_EQ(FileRef::fromJson(toJson(plain)), plain);

    // A bookmark from another platform is opaque: it must survive a round trip byte for byte.
    const FileRef foreign{QStringLiteral("/a/b"), QByteArray("book\x00mark\xff", 10), QStringLiteral("Logo.png")};
    // The bookmark holds a zero byte and a byte that is not valid UTF-8, so treating it as text on
    // the way would change it.
    EXPECT_EQ(FileRef::fromJson(toJson(foreign)), foreign);
    EXPECT_EQ(foreign.url(), QStringLiteral("/a/b"));

    auto read = [](const char* json) { return FileRef::fromJson(Json::parse(json)->object()); };
    // Null reads as unset and an unknown key is ignored, but path is required and a value of the
    // wrong type or broken base64 refuses the whole reference.
    EXPECT_EQ(read(R"({"path":"/x","bookmark":null,"displayName":null,"other":1})"), (FileRef{QStringLiteral("/x"), {}, {}}));
    EXPECT_FALSE(read(R"({"bookmark":"AA=="})").has_value());
    EXPECT_FALSE(read(R"({"path":3})").has_value());
    EXPECT_FALSE(read(R"({"path":"/x","bookmark":"%%%"})").has_value());
    EXPECT_FALSE(read(R"({"path":"/x","displayName":false})").has_value());
}

TEST(FileRefTest, equalityAndHashCoverEveryField)
{
    const FileRef a{QStringLiteral("/a"), QByteArray("1"), std::nullopt};
    const FileRef b{QStringLiteral("/a"), QByteArray("2"), std::nullopt};
    const FileRef named{QStringLiteral("/a"), QByteArray("1"), QStringLiteral("a")};
    EXPECT_NE(a, b);
    EXPECT_NE(a, named);
    EXPECT_EQ(qHash(a), qHash(FileRef(a)));
    // Unequal values may share a hash in general; this holds for these two because the bookmark
    // takes part in it.
    EXPECT_NE(qHash(a), qHash(b));
}

TEST(FileRefTest, aBookmarkResolvesToTheCanonicalLocationElseFallsBackToThePath)
{
    TempAppRoot root;
    const QString real = root.writeFile(QStringLiteral("real/photo.jpg"), "x");
    QFile::link(root.path() + QStringLiteral("/real"), root.path() + QStringLiteral("/alias"));
    // The file is picked through a linked folder, so the path as picked and the canonical one
    // differ: path keeps alias/photo.jpg, while url() gives real/photo.jpg.
    const QString picked = root.path() + QStringLiteral("/alias/photo.jpg");
    const FileRef ref = FileRef::make(picked);
    ASSERT_TRUE(ref.bookmark.has_value());
    EXPECT_EQ(ref.path, picked);
    // The expected value is made canonical too, since the temporary root may itself lie behind a
    // link.
    EXPECT_EQ(ref.url(), QFileInfo(real).canonicalFilePath());

    QFile::remove(real);
    EXPECT_EQ(ref.url(), picked);  // unresolvable: the plain path, without an error

    EXPECT_FALSE(FileRef::make(root.path() + QStringLiteral("/missing")).bookmark.has_value());
}

TEST(AccessSessionTest, startsWhatItCanAndStopsEachStartOnce)
{
    TempAppRoot root;
    const QString a = root.writeFile(QStringLiteral("a.jpg"), "a");
    const QString b = root.writeFile(QStringLiteral("b.jpg"), "b");
    const FileRef refA = FileRef::make(a);
    const FileRef missing{root.path() + QStringLiteral("/missing.jpg"), std::nullopt, std::nullopt};
    {
        // Of five entries the empty one and the missing file are skipped. The tokens keep the
        // list's order and its duplicate, so a.jpg is started twice and its count is 2.
        auto session = AccessSession::make(QList<std::optional<FileRef>>{refA, std::nullopt, missing, FileRef::make(b), refA});
        EXPECT_EQ(session->tokens(), QList<QString>({a, b, a}));
        EXPECT_EQ(SecurityScope::openAccessCount(a), 2);
        auto sharedHolder = session;
        // Dropping one of two owners stops nothing. The other goes at the end of the scope, and
        // the count falls from 2 to 0.
        session.reset();
        EXPECT_EQ(SecurityScope::openAccessCount(a), 2);  // still held
    }
    EXPECT_EQ(SecurityScope::openAccessCount(a), 0);
    EXPECT_EQ(SecurityScope::openAccessCount(b), 0);
    EXPECT_TRUE(AccessSession::make(QList<FileRef>{})->tokens().isEmpty());
}

TEST(BrandAssetStoreTest, importCopiesIntoANewlyNamedFileInTheBrandFolder)
{
    TempAppRoot root;
    // The folder must not exist yet, so that the import is seen to create it.
    ASSERT_FALSE(QFileInfo::exists(AppPaths::brandAssets()));
    const QString picked = root.writeFile(QStringLiteral("Downloads/Logo.PNG"), QByteArray(300000, 'z'));
    auto ref = BrandAssetStore::importAsset(picked);
    ASSERT_TRUE(ref.has_value()) << ref.error().description().toStdString();
    EXPECT_FALSE(ref->bookmark.has_value());
    EXPECT_EQ(ref->displayName, QStringLiteral("Logo.PNG"));
    const QFileInfo copy(ref->path);
    EXPECT_EQ(copy.absolutePath(), AppPaths::brandAssets());
    EXPECT_TRUE(copy.fileName().endsWith(QStringLiteral(".PNG")));
    // The copy is named by a UUID and keeps only the picked extension, case included; the original
    // name lives on in displayName.
    EXPECT_TRUE(TextForms::uuidFromText(copy.completeBaseName()).has_value());
    EXPECT_EQ(copy.size(), 300000);

    // A name without an extension gets .img.
    const QString bare = root.writeFile(QStringLiteral("Downloads/headshot"), "h");
    auto second = BrandAssetStore::importAsset(bare);
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->path.endsWith(QStringLiteral(".img")));
    EXPECT_EQ(second->displayName, QStringLiteral("headshot"));

    // Only the two finished copies remain: no partial files.
    EXPECT_EQ(QDir(AppPaths::brandAssets()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(BrandAssetStoreTest, failuresReachTheCallerAndLeaveNothingBehind)
{
    TempAppRoot root;
    // The brand folder's place is taken by a file: the folder cannot be made.
    QDir().mkpath(AppPaths::applicationFolder());
    // This path has to match AppPaths::brandAssets() under the root; otherwise nothing is blocked
    // and the import succeeds.
    const QString blocker = root.writeFile(QStringLiteral(".local/share/Quintara/BrandAssets"), "not a folder");
    const QString picked = root.writeFile(QStringLiteral("logo.svg"), "<svg/>");
    auto blocked = BrandAssetStore::importAsset(picked);
    ASSERT_FALSE(blocked.has_value());
    EXPECT_EQ(blocked.error().operation, QStringLiteral("create folder"));
    // With the blocker gone the folder can be made, so the next failures come from the source.
    QFile::remove(blocker);

    auto missing = BrandAssetStore::importAsset(root.path() + QStringLiteral("/nope.png"));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().operation, QStringLiteral("read"));
    auto folder = BrandAssetStore::importAsset(root.path());
    EXPECT_FALSE(folder.has_value());
    // The listing is empty whether the folder was made or not; either way no file was left.
    EXPECT_TRUE(QDir(AppPaths::brandAssets()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
