/*
 * Makes the application folder refuse writes while a listing is edited, and checks that the edits
 * stay in memory, the failure is told and a later save puts them on disk. The fixture first
 * settles the store: one saved listing with two photos, no copy running. Each test then holds a
 * refusal inside an inner block, and leaving that block lets writes through again. Saves are
 * driven by the fixture's clock, which letSaveRun moves forward before it waits for the outcome.
 */
#include "Platform/Files/AtomicFile.h"
#include "Platform/Log.h"
#include "Services/Library/LibraryCopier.h"
#include "Services/Library/ListingEdits.h"
#include "Support/AppPaths.h"
#include "support/ListingStoreFixture.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

using namespace StoreFixtures;

namespace {

class ProjectStoreSaveFailureTest : public ListingStoreFixture {
protected:
    // The checks here are EXPECT because ASSERT returns from the function it stands in and does
    // not compile in a constructor.
    ProjectStoreSaveFailureTest()
    {
        listing.photos = {ProjectPhoto::make(photo(QStringLiteral("Shoot/porch.jpg"))),
                          ProjectPhoto::make(photo(QStringLiteral("Shoot/hall.jpg")))};
        store->setProjects({listing});
        EXPECT_TRUE(store->saveNow());
        // The listing's own media is in the library already, so only what is added later copies.
        library->copier().copyIntoLibrary(listing.id);
        EXPECT_TRUE(waitUntil([&] { return store->copyingProjectIDs().isEmpty(); }));
        // A second save, because copying may have changed the listing after the first; it puts the
        // settled state on disk before a test takes its snapshot.
        EXPECT_TRUE(store->saveNow());
    }

    QString photo(const QString& relative) { return MediaFixtures::writeJpeg(root.filePath(relative), {32, 24}); }
    QString projectsFile() const { return store->filePath(StoreFileKind::projects); }
    // Lets the pending save's wait run out, and waits for that save to fail or succeed.
    bool letSaveRun(Clock::Duration delay)
    {
        // The log keeps the lines of earlier saves, so the count before this one is the baseline.
        // On a retry after one logged failure, failures is 1 and the wait needs a second line;
        // without the baseline it would end at once.
        const qsizetype failures = failedSaves();
        clock->advance(delay);
        // True means that the save ended, not that it worked, so callers look at saveFailure()
        // afterwards.
        return waitUntil([&] { return failedSaves() > failures || !store->hasUnsavedEdits(); });
    }
    qsizetype failedSaves() const
    {
        const QStringList lines = log.lines();
        // Matches the text of the log message: if that wording changes, the count stays at 0 and a
        // refused save makes letSaveRun wait in vain.
        return std::ranges::count_if(lines, [](const QString& line) { return line.contains(QStringLiteral("failed to save")); });
    }
    static QStringList names(const Project& project)
    {
        QStringList out;
        for (const ProjectPhoto& item : project.photos)
            out.append(QFileInfo(item.path).fileName());
        return out;
    }
    // The folders under the listing's library folder that hold nothing.
    QStringList emptyFoldersUnderLibrary() const
    {
        QStringList empty;
        QDirIterator walk(AppPaths::libraryMedia(listing.id), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString folder = walk.next();
            // Hidden and system entries count as content, so a folder holding just a dotfile is
            // not reported.
            if (QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                empty.append(folder);
        }
        return empty;
    }

    // StoreFixtures:: is required, as the member hides the function of the same name.
    Project listing = StoreFixtures::listing(QStringLiteral("Elm"));
    Log::Capture log;
};

TEST_F(ProjectStoreSaveFailureTest, editsMadeWhileTheFolderRefusesWritesAreToldKeptAndSavedByThemselvesOnceItTakesThem)
{
    const QByteArray before = readFile(projectsFile());
    // Heard only while this test's locals live.
    const QObject listener;
    int states = 0;
    // The store outlives the test body while the lambda refers to a local, so listener is passed
    // as context: its destruction ends the connection.
    QObject::connect(store.get(), &ProjectStore::saveStateChanged, &listener, [&] { ++states; });
    QStringList copyFailures;
    QObject::connect(&library->copier(), &LibraryCopier::copyFailed, &listener,
                     [&](const QUuid&, const QString& text) { copyFailures.append(text); });
    const QString deck = photo(QStringLiteral("More/deck.jpg"));
    const QString yard = photo(QStringLiteral("More/yard.jpg"));
    QStringList order;
    {
        const AtomicFile::WriteRefusal full(AppPaths::applicationFolder(), ENOSPC);

        // A rename, an add and a reorder, as the window makes them.
        ASSERT_TRUE(ListingEdits::change(*store, listing.id, [](Project& edited) { edited.name = QStringLiteral("Elm Court"); }));
        library->importer().appendFiles(QStringList{deck, yard}, listing.id);
        ASSERT_TRUE(waitUntil([&] { return store->copyingProjectIDs().isEmpty(); }));
        // Porch and hall were there first and the import appended deck and yard, so the reversal
        // gives yard, deck, hall, porch. The wait above makes sure the copy attempt is over before
        // the order changes.
        ASSERT_TRUE(ListingEdits::change(*store, listing.id, [](Project& edited) {
            std::ranges::reverse(edited.photos);
        }));
        order = names(stored(listing.id));
        ASSERT_EQ(order, (QStringList{QStringLiteral("yard.jpg"), QStringLiteral("deck.jpg"), QStringLiteral("hall.jpg"),
                                      QStringLiteral("porch.jpg")}));
        EXPECT_TRUE(store->hasUnsavedEdits());

        ASSERT_TRUE(letSaveRun(ProjectStore::saveDelay));
        ASSERT_TRUE(store->saveFailure().has_value());
        EXPECT_EQ(store->saveFailure()->folder, QDir::toNativeSeparators(AppPaths::applicationFolder()));
        EXPECT_EQ(store->saveFailure()->reason, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        EXPECT_TRUE(store->hasUnsavedEdits());
        EXPECT_GT(states, 0);
        EXPECT_EQ(readFile(projectsFile()), before) << "the file on disk stays whole";

        // The copies could not be made: told, and no empty folder is left for them.
        ASSERT_EQ(copyFailures.size(), 1);
        // The two-argument arg() fills %1 and %2 in one pass, so a percent sign in the folder's
        // path is not mistaken for a marker.
        EXPECT_EQ(copyFailures[0], QStringLiteral("2 items could not be copied into the library folder “%1”:\n\n"
                                       "deck.jpg, yard.jpg: %2.\n\nThey are in the listing all the same, using those "
                                       "files where they are. To have them copied, make sure Quintara can write into "
                                       "that folder (room on its disk, your account allowed to write there, no file "
                                       "standing where one of its folders belongs): the copy is tried again the next "
                                       "time media is added to this listing.")
                            .arg(QDir::toNativeSeparators(AppPaths::libraryMedia(listing.id)),
                                 QString::fromLocal8Bit(std::strerror(ENOSPC))));
        EXPECT_EQ(emptyFoldersUnderLibrary(), QStringList());

        // Tried again by itself, and still refused while the folder is full.
        ASSERT_TRUE(letSaveRun(ProjectStore::retryDelay));
        EXPECT_TRUE(store->saveFailure().has_value());
        EXPECT_EQ(readFile(projectsFile()), before);
    }

    // The folder takes writes again: the next try saves everything with no further edit.
    states = 0;
    ASSERT_TRUE(letSaveRun(ProjectStore::retryDelay));
    EXPECT_FALSE(store->saveFailure().has_value());
    EXPECT_FALSE(store->hasUnsavedEdits());
    EXPECT_GT(states, 0);

    // A second store reads the same folder, so name and order are checked from what was written
    // and not from memory.
    const Launched reopened = launch({AppPaths::applicationFolder(), &root.defaults(), clock});
    ASSERT_EQ(reopened.store->projects().size(), 1);
    EXPECT_EQ(reopened.store->projects().first().name, QStringLiteral("Elm Court"));
    EXPECT_EQ(names(reopened.store->projects().first()), order);
}

TEST_F(ProjectStoreSaveFailureTest, theNextChangeSavesAtOnceWhenTheFolderTakesWritesAgain)
{
    {
        const AtomicFile::WriteRefusal readOnly(AppPaths::applicationFolder(), EROFS);
        ASSERT_TRUE(ListingEdits::change(*store, listing.id, [](Project& edited) { edited.name = QStringLiteral("Oak"); }));
        ASSERT_TRUE(letSaveRun(ProjectStore::saveDelay));
        ASSERT_TRUE(store->saveFailure().has_value());
        EXPECT_EQ(store->saveFailure()->reason, QString::fromLocal8Bit(std::strerror(EROFS)));
    }
    // Changes just the address. The name checked at the end comes from the refused edit, so
    // finding Oak on disk shows that the earlier edit was kept and written along with this one.
    ASSERT_TRUE(ListingEdits::change(*store, listing.id, [](Project& edited) { edited.address = QStringLiteral("1 Oak Lane"); }));
    // Moves the clock by saveDelay, not retryDelay: the new edit must bring its own save after the
    // usual wait.
    ASSERT_TRUE(letSaveRun(ProjectStore::saveDelay));
    EXPECT_FALSE(store->saveFailure().has_value());
    const QJsonArray saved = readArray(projectsFile());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Oak"));
}

}  // namespace
