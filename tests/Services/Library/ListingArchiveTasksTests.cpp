/*
 * Runs export and import as background tasks and checks what their callbacks deliver. Each test
 * starts a task, keeps the outcome of its done callback in an optional and waits until that
 * optional is filled. Both tests import into the same home they exported from, so the original
 * listing stays in the store beside whatever the import adds.
 */
#include "Services/Library/ListingArchiveTasks.h"
#include "Support/AppPaths.h"
#include "support/ListingArchiveFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using ListingArchiveFixtures::Home;
using ListingArchiveFixtures::writeBundleFile;

namespace {

// Stores a listing of four photos: three files of 64 KB and one path, gone.jpg, where nothing is
// written. Members are destroyed in reverse order, so the receiver of the callbacks goes before
// the home and its store.
class ListingArchiveTasksTest : public ::testing::Test {
protected:
    ListingArchiveTasksTest()
    {
        for (int i = 0; i < 3; ++i)
            listing.photos.append(ProjectPhoto::make(
                writeBundleFile(home.root().filePath(QStringLiteral("Shoot/%1.jpg").arg(i)), QByteArray(64 * 1024, 'x'))));
        listing.photos.append(ProjectPhoto::make(home.root().filePath(QStringLiteral("Shoot/gone.jpg"))));
        home.store().setProjects({listing});
    }
    QString bundle() const { return m_out.filePath(QStringLiteral("Main St.quintara")); }

    Home home;
    Project listing = Project::make(QStringLiteral("Main St"), QStringLiteral("12 Main St"));
    QObject receiver;
    QTemporaryDir m_out;
};

}  // namespace

TEST_F(ListingArchiveTasksTest, exportAndImportRunInTheBackgroundAndReportOnTheMainThread)
{
    const Qt::HANDLE mainThread = QThread::currentThreadId();
    QList<double> progress;
    QStringList missing;
    bool reportsOnMain = true;
    std::optional<std::expected<ListingArchiveExporter::Result, FileError>> exported;
    ListingArchiveTasks::ExportCallbacks exportCallbacks;
    exportCallbacks.progress = [&](double share) {
        // The results are and-ed together, so one report from another thread leaves the flag
        // false, whatever the later reports say.
        reportsOnMain &= QThread::currentThreadId() == mainThread;
        progress.append(share);
    };
    exportCallbacks.missing = [&](const QStringList& names) { missing = names; };
    exportCallbacks.done = [&](auto result) { exported = std::move(result); };
    ListingArchiveTasks::startExport(ListingArchiveExporter::snapshot(listing, home.store(), {}), bundle(), false,
                                     &receiver, exportCallbacks);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return exported.has_value(); }));
    // The optional tells that the task ended, and the expected inside it tells whether it
    // succeeded. A photo that is missing does not fail the export: it is named through its own
    // callback.
    ASSERT_TRUE(*exported);
    EXPECT_EQ(missing, QStringList{QStringLiteral("gone.jpg")});
    EXPECT_TRUE(reportsOnMain);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1.0);

    std::optional<std::expected<ListingArchiveImporter::Result, ListingArchiveError>> imported;
    ListingArchiveTasks::ImportCallbacks importCallbacks;
    importCallbacks.done = [&](auto result) {
        reportsOnMain &= QThread::currentThreadId() == mainThread;
        imported = std::move(result);
    };
    ListingArchiveTasks::startImport(bundle(), home.store(), &receiver, importCallbacks);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return imported.has_value(); }));
    ASSERT_TRUE(*imported);
    EXPECT_TRUE(reportsOnMain);
    // Four photos were listed and one had no file, so three come back.
    EXPECT_EQ((*imported)->project.photos.size(), 3);
    EXPECT_EQ(home.store().projects().first().id, (*imported)->project.id);
}

TEST_F(ListingArchiveTasksTest, aCancelledImportLeavesNoListingAndNoMediaBehind)
{
    // This export runs directly on the test's thread, so the bundle is complete before the import
    // that is to be cancelled begins.
    ASSERT_TRUE(ListingArchiveExporter::run(ListingArchiveExporter::snapshot(listing, home.store(), {}), bundle()));

    std::optional<std::expected<ListingArchiveImporter::Result, ListingArchiveError>> imported;
    ListingArchiveTasks::ImportCallbacks callbacks;
    callbacks.done = [&](auto result) { imported = std::move(result); };
    TaskHandle task = ListingArchiveTasks::startImport(bundle(), home.store(), &receiver, callbacks);
    // Cancelling does not silence the task: done still arrives, carrying an error that says it was
    // cancelled.
    task.cancel();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return imported.has_value(); }));
    ASSERT_FALSE(*imported);
    EXPECT_TRUE(imported->error().isCancelled());
    // The one listing left is the original that the fixture stored.
    EXPECT_EQ(home.store().projects().size(), 1);
    EXPECT_TRUE(QDir(AppPaths::importedMedia()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}
