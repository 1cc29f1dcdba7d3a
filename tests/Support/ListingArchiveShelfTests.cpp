/*
 * Checks how the archive folder is listed: which entries count as bundles, how each is dated and
 * ordered, and whether folder access is closed again. The fixture writes bundles under a temporary
 * application root, with a manifest text and a modification time chosen by the test. Each test
 * then calls archivedListings on that folder and compares names, dates and counts. The manifest's
 * date is used when the manifest is whole; otherwise the entry's own modification time stands in
 * and the counts stay empty.
 */
#include "Platform/FileRef.h"
#include "Platform/SecurityScope.h"
#include "Support/ListingArchiveShelf.h"
#include "Support/OutputSettings.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <utime.h>

namespace {

class ListingArchiveShelfTest : public ::testing::Test {
protected:
    // Only a path: the folder does not exist until bundle() or writeFile() puts something in it,
    // which the missing-folder test relies on.
    QString folder() const { return root.filePath(QStringLiteral("Archive")); }

    // A bundle with a manifest body (none: no manifest), its modification time set.
    QString bundle(const QString& name, const std::optional<QByteArray>& manifest, const QDateTime& modified = {})
    {
        const QString path = QDir(folder()).filePath(name);
        QDir().mkpath(path);
        if (manifest)
            root.writeFile(QStringLiteral("Archive/") + name + QStringLiteral("/manifest.json"), *manifest);
        // The time is set last, because writing the manifest into the folder changes the folder's
        // modification time.
        if (modified.isValid()) {
            // The two values are the access and modification times in whole seconds, so dates
            // given without milliseconds compare equal when read back.
            const utimbuf times{modified.toSecsSinceEpoch(), modified.toSecsSinceEpoch()};
            ::utime(QFile::encodeName(path).constData(), &times);
        }
        return path;
    }

    // Built by hand so that it can be incomplete: with withApp false the "app" key is left out,
    // which makes the manifest invalid although its date and counts are present.
    static QByteArray manifest(const char* exportedAt, int photos = 4, int clips = 2, bool withApp = true)
    {
        QByteArray text = QByteArray("{\"clipCount\": ") + QByteArray::number(clips) + ", \"exportedAt\": \"" + exportedAt
                          + "\", \"photoCount\": " + QByteArray::number(photos) + ", \"version\": 1";
        if (withApp)
            text += ", \"app\": \"dev\"";
        return text + "}";
    }

    static QStringList names(const QList<ArchivedListing>& listings)
    {
        QStringList out;
        for (const ArchivedListing& listing : listings)
            out.append(listing.name);
        return out;
    }

    TempAppRoot root;
};

}  // namespace

TEST_F(ListingArchiveShelfTest, listsBundlesNewestFirstAndNothingElse)
{
    bundle(QStringLiteral("Yesterday.quintara"), manifest("2025-03-03T10:00:00Z", 7, 3));
    bundle(QStringLiteral("Today.quintara"), manifest("2025-03-04T10:00:00Z"));
    root.writeFile(QStringLiteral("Archive/notes.txt"), "x");
    // Dated 2030, this staging folder would head the list if it were taken for a bundle.
    bundle(QStringLiteral(".6F1C2E4A-0000-4000-8000-000000000000.quintara-build"), manifest("2030-01-01T00:00:00Z"));

    const auto listings = ListingArchiveShelf::archivedListings(folder());
    EXPECT_EQ(names(listings), (QStringList{QStringLiteral("Today"), QStringLiteral("Yesterday")}));
    ASSERT_EQ(listings.size(), 2);
    EXPECT_EQ(listings[1].path, QDir(folder()).filePath(QStringLiteral("Yesterday.quintara")));
    EXPECT_EQ(listings[1].archivedAt, QDateTime(QDate(2025, 3, 3), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(listings[1].photoCount, 7);
    EXPECT_EQ(listings[1].clipCount, 3);
}

TEST_F(ListingArchiveShelfTest, anEntryWithoutAWholeManifestIsDatedByItsModificationTime)
{
    const QDateTime older(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC);
    const QDateTime newer(QDate(2024, 7, 1), QTime(8, 0), Qt::UTC);
    bundle(QStringLiteral("NoManifest.quintara"), std::nullopt, older);
    // Its manifest says 2025-01-01, yet the expected date is the folder's own, July 2024. One
    // missing key discards the whole manifest, readable date included. The uppercase extension
    // must still be recognised and cut from the name.
    bundle(QStringLiteral("NoApp.QUINTARA"), manifest("2025-01-01T00:00:00Z", 4, 2, false), newer);
    const QString plainFile = root.writeFile(QStringLiteral("Archive/Plain.quintara"), "not a folder");
    // Read back from the disk because the test does not set it. Having just been written, the file
    // is newer than both 2024 folders and so comes first.
    const QDateTime plainTime = QFileInfo(plainFile).lastModified().toUTC();

    const auto listings = ListingArchiveShelf::archivedListings(folder());
    ASSERT_EQ(listings.size(), 3);
    EXPECT_EQ(listings[0].name, QStringLiteral("Plain"));
    EXPECT_EQ(listings[0].archivedAt, plainTime);
    EXPECT_EQ(listings[1].name, QStringLiteral("NoApp"));
    EXPECT_EQ(listings[1].archivedAt, newer);
    EXPECT_EQ(listings[2].name, QStringLiteral("NoManifest"));
    EXPECT_EQ(listings[2].archivedAt, older);
    // The counts are optional, and "unknown" must stay distinct from 0. NoApp's manifest does hold
    // 4 photos and 2 clips, but they must not leak through.
    for (const ArchivedListing& listing : listings) {
        EXPECT_FALSE(listing.photoCount) << listing.name.toStdString();
        EXPECT_FALSE(listing.clipCount) << listing.name.toStdString();
    }
}

TEST_F(ListingArchiveShelfTest, equalDatesKeepTheFolderOrderAndAMissingFolderGivesNothing)
{
    // No bundle has been made yet, so the folder is still absent here.
    EXPECT_TRUE(ListingArchiveShelf::archivedListings(folder()).isEmpty());
    for (const char* name : {"A.quintara", "B.quintara", "C.quintara"})
        bundle(QString::fromUtf8(name), manifest("2025-03-04T10:00:00Z"));
    // QDir::Unsorted gives the order in which the file system returns the entries, which need not
    // be alphabetical. Equal dates must keep it, so the listing's sort has to be stable and must
    // not break ties by name.
    const QStringList folderOrder = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList expected;
    for (const QString& name : folderOrder)
        expected.append(QFileInfo(name).completeBaseName());
    EXPECT_EQ(names(ListingArchiveShelf::archivedListings(folder())), expected);
}

TEST_F(ListingArchiveShelfTest, accessToTheCustomArchiveFolderIsBalanced)
{
    const QString custom = root.filePath(QStringLiteral("Custom"));
    QDir().mkpath(custom);
    LibrarySettings::setCustomFolderRef(FileRef{custom, std::nullopt, std::nullopt});
    bundle(QStringLiteral("A.quintara"), std::nullopt);
    EXPECT_EQ(ListingArchiveShelf::archivedListings(folder()).size(), 1);
    // Read after the listing has returned: a count above 0 would mean that access to the custom
    // folder was opened and not closed.
    EXPECT_EQ(SecurityScope::openAccessCount(custom), 0);
}
