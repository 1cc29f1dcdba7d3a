/*
 * Drives adding media to a listing, from the picked paths to the stored items and the text told to
 * the user. Most tests hand paths to the adder and then run events until its finished signal,
 * since the add ends after the call has returned. They then read the stored listing and that text.
 * The last two make the copy into the library folder fail, which the copier tells by its own
 * signal while the items stay in the listing.
 */
#include "Features/ProjectEditor/MediaAdder.h"
#include "Platform/Files/AtomicFile.h"
#include "Services/Library/LibraryCopier.h"
#include "Support/AppPaths.h"
#include "support/ListingStoreFixture.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// A kind met again is added to its existing entry, so txt keeps its place ahead of doc when the
// second batch brings it once more: 1 + 1 = 2.
TEST(MediaAdderText, mergedSkippedCountsKeepTheOrderFirstMet)
{
    SkippedCounts merged;
    mergeSkipped(merged, {{QStringLiteral("txt"), 1}});
    mergeSkipped(merged, {{QStringLiteral("doc"), 1}, {QStringLiteral("txt"), 1}});
    mergeSkipped(merged, {{QStringLiteral("unreadable"), 2}});
    EXPECT_EQ(merged, (SkippedCounts{{QStringLiteral("txt"), 2}, {QStringLiteral("doc"), 1},
                                     {QStringLiteral("unreadable"), 2}}));
    // Equal counts are told in the order first met, not alphabetically.
    EXPECT_EQ(addMediaMessage(0, {{QStringLiteral("txt"), 1}, {QStringLiteral("doc"), 1}}),
              QStringLiteral("Added 0 items. Skipped 2: 1 .txt, 1 .doc."));
}

TEST(MediaAdderText, theResultTextCountsItemsInTheSingularOrPlural)
{
    const struct {
        int added;
        SkippedCounts skipped;
        QString text;
    } cases[] = {
        {1, {}, QStringLiteral("Added 1 item.")},
        {3, {}, QStringLiteral("Added 3 items.")},
        {0, {}, QStringLiteral("Added 0 items.")},
        {2, {{QStringLiteral("unreadable"), 1}}, QStringLiteral("Added 2 items. Skipped 1: 1 unreadable.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addMediaMessage(c.added, c.skipped), c.text);
}

// Gives each test one stored listing and a shown parent window. The members are built before the
// constructor body runs, and the adder is declared after the window so that it is destroyed first;
// the spies come after the adder they listen to.
class MediaAdderTest : public ListingStoreFixture {
protected:
    MediaAdderTest()
    {
        store->setProjects({listing});
        window.resize(400, 300);
        window.show();
    }

    QString photo(const QString& relative) { return MediaFixtures::writeJpeg(root.filePath(relative), {32, 24}); }
    // Gives the file names in stored order, so a comparison checks the order as well as the items.
    QStringList storedPaths() const
    {
        QStringList paths;
        for (const ProjectPhoto& item : stored(listing.id).photos)
            paths.append(QFileInfo(item.path).fileName());
        return paths;
    }

    Project listing = StoreFixtures::listing(QStringLiteral("Elm"));
    QWidget window;
    MediaAdder adder{library->importer(), &window};
    QSignalSpy finished{&adder, &MediaAdder::finished};
    QSignalSpy added{&adder, &MediaAdder::added};
};

TEST_F(MediaAdderTest, filesAreAddedBeforeFoldersWhateverThePickedOrder)
{
    // Only the folder's path is kept here; k1 and k2 have to be found by reading the folder.
    const QString kitchen = QFileInfo(photo(QStringLiteral("Kitchen/k1.jpg"))).path();
    photo(QStringLiteral("Kitchen/k2.jpg"));
    const QString loose = photo(QStringLiteral("Loose/porch.jpg"));
    const QString notes = root.writeFile(QStringLiteral("Loose/notes.txt"), "notes");
    // Takes the place of the panel. The folder is named first, so porch.jpg can lead the stored
    // list only if loose files are taken before folders.
    adder.setPicker([&](QWidget*) { return QStringList{kitchen, loose, notes}; });

    adder.addMedia(listing.id);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(storedPaths(), (QStringList{QStringLiteral("porch.jpg"), QStringLiteral("k1.jpg"), QStringLiteral("k2.jpg")}));
    EXPECT_EQ(finished[0][0].toString(), QStringLiteral("Added 3 items. Skipped 1: 1 .txt.\n\nnotes.txt is left out: a .txt file is neither a photo nor a clip."));
    // One signal for the whole add, not one for each item.
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0][0].toUuid(), listing.id);
    EXPECT_EQ(adder.progress(), nullptr) << "the progress goes with the add";
}

TEST_F(MediaAdderTest, oneSupportedPhotoIsTheSingularConfirmation)
{
    adder.add({photo(QStringLiteral("Loose/porch.jpg"))}, listing.id);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished[0][0].toString(), QStringLiteral("Added 1 item."));
}

TEST_F(MediaAdderTest, anEmptyFolderAddsNothingAndSaysSo)
{
    // Writing a file is what makes the folder exist. The hidden .keep is neither added nor told as
    // skipped.
    const QString empty = QFileInfo(root.writeFile(QStringLiteral("Empty/.keep"), "")).path();
    adder.add({empty}, listing.id);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished[0][0].toString(), QStringLiteral("Added 0 items."));
    EXPECT_TRUE(stored(listing.id).photos.isEmpty());
}

TEST_F(MediaAdderTest, aCancelledPanelOrACancelledAddChangesNothing)
{
    // An empty list is how a cancelled panel looks to the adder; no add starts, so no finished
    // signal follows either.
    adder.setPicker([](QWidget*) { return QStringList(); });
    adder.addMedia(listing.id);
    EXPECT_TRUE(finished.isEmpty());

    const QString kitchen = QFileInfo(photo(QStringLiteral("Kitchen/k1.jpg"))).path();
    adder.add({kitchen, photo(QStringLiteral("Loose/porch.jpg"))}, listing.id);
    ASSERT_NE(adder.progress(), nullptr);
    EXPECT_EQ(adder.progress()->windowModality(), Qt::WindowModal);
    // Emitting the dialog's own signal has the effect of pressing its cancel button.
    emit adder.progress()->canceled();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return adder.progress() == nullptr; }));
    // One more round of events lets a late signal arrive before the checks that none came.
    QCoreApplication::processEvents();
    EXPECT_TRUE(stored(listing.id).photos.isEmpty()) << "not even the loose file picked with the folder";
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(added.isEmpty());
}

TEST_F(MediaAdderTest, manyAddsInOneSittingEachEndTheirShownProgressWithoutReadingItAfterwards)
{
    // The progress is shown from its first count, so every later count runs events inside the
    // dialog's setValue, and the add's end may be one of them.
    constexpr int adds = 50;
    // A QPointer turns null when its dialog is deleted, so the freeing can be checked without
    // touching a dead object.
    QList<QPointer<QProgressDialog>> dialogs;
    for (int round = 0; round < adds; ++round) {
        const QString folder = QStringLiteral("Shoot%1").arg(round);
        photo(folder + QStringLiteral("/room.jpg"));
        const QString loose = photo(folder + QStringLiteral("-loose.jpg"));
        // The folder lies beside the loose file: in round 0, Shoot0 next to Shoot0-loose.jpg.
        adder.add({QFileInfo(loose).path() + u'/' + folder, loose}, listing.id);
        ASSERT_NE(adder.progress(), nullptr) << "round " << round;
        dialogs.append(adder.progress());
        // Zero lifts the dialog's usual delay, under which a quick add could end before its
        // progress was ever shown.
        adder.progress()->setMinimumDuration(0);
        ASSERT_TRUE(StoreFixtures::waitUntil([&] { return finished.size() == round + 1; })) << "round " << round;
        EXPECT_EQ(adder.progress(), nullptr) << "round " << round;
        EXPECT_EQ(finished.last()[0].toString(), QStringLiteral("Added 2 items.")) << "round " << round;
    }
    // A dialog may be deleted some time after finished, so this waits instead of checking at once.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] {
        return std::ranges::all_of(dialogs, [](const QPointer<QProgressDialog>& dialog) { return dialog.isNull(); });
    })) << "every ended dialog is freed";
    EXPECT_EQ(stored(listing.id).photos.size(), adds * 2);
}

// A pipe named like a photo is never opened (it would hold the add for ever), and the add says so.
TEST_F(MediaAdderTest, anAddNamesEveryItemItLeftOutAndWhy)
{
    // Three photos, a pipe named like one, a text file and an empty photo, in the folder.
    const auto shoot = [&](const QString& folder) {
        QStringList files;
        for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"})
            files.append(photo(folder + u'/' + QString::fromLatin1(name)));
        files.append(root.filePath(folder + QStringLiteral("/pipe_photo.jpg")));
        EXPECT_EQ(::mkfifo(QFile::encodeName(files.last()).constData(), 0600), 0);
        files.append(root.writeFile(folder + QStringLiteral("/notes.txt"), "x"));
        files.append(root.writeFile(folder + QStringLiteral("/empty.jpg"), QByteArray()));
        return files;
    };
    // The same six kinds of file are chosen once path by path and once as their folder, and both
    // must give the same text. Each call to shoot needs a folder of its own, as mkfifo fails on a
    // path that exists.
    const struct {
        const char* name;
        QStringList chosen;
    } cases[] = {
        {"picked one by one", shoot(QStringLiteral("Picked"))},
        {"in a picked folder", {QFileInfo(shoot(QStringLiteral("Folder")).first()).path()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The spy still holds the signals of earlier cases, so the wait is for one more than there
        // were.
        const qsizetype ended = finished.size();
        adder.add(c.chosen, listing.id);
        ASSERT_TRUE(StoreFixtures::waitUntil([&] { return finished.size() == ended + 1; }));
        const QString text = finished.last()[0].toString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Added 3 items. Skipped 2: "))) << text.toStdString();
        // Each reason is looked up by itself, so their order in the text is left open.
        for (const char* line : {"pipe_photo.jpg is left out: it is a named pipe, not a regular file.",
                                 "notes.txt is left out: a .txt file is neither a photo nor a clip.",
                                 "empty.jpg cannot be read: it is empty."})
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }
}

// A file standing where the listing's library folder belongs: the system's bare reason is about a
// folder the user never chose, so the alert names that folder and what may be done.
TEST_F(MediaAdderTest, aCopyRefusedByTheLibraryFolderNamesThatFolder)
{
    QStringList told;
    QObject::connect(&library->copier(), &LibraryCopier::copyFailed, &window,
                     [&](const QUuid&, const QString& text) { told.append(text); });
    const QString folder = AppPaths::libraryMedia(listing.id);
    // Only the parent is made, so that a plain file can take the path of the listing's own folder.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    QFile inTheWay(folder);
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly) && inTheWay.write("x") == 1);
    inTheWay.close();
    adder.add({photo(QStringLiteral("Shoot/IMG_0001.jpg"))}, listing.id);
    // Waits for the copying to end as well as for the message, so the stored list is read once the
    // copier has finished with it.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !told.isEmpty() && store->copyingProjectIDs().isEmpty(); }));
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("1 item could not be copied into the library folder “%1”:\n\nIMG_0001.jpg: ")
                                       .arg(QDir::toNativeSeparators(folder))))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("no file standing where one of its folders belongs"))) << told[0].toStdString();
    EXPECT_EQ(storedPaths(), QStringList{QStringLiteral("IMG_0001.jpg")}) << "added all the same";
}

TEST_F(MediaAdderTest, withTheLibraryFullAnAddTellsOfItsOwnItemsOnlyAndThatTheyWereAddedAllTheSame)
{
    QStringList told;
    QObject::connect(&library->copier(), &LibraryCopier::copyFailed, &window,
                     [&](const QUuid&, const QString& text) { told.append(text); });
    const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
    // Lives to the end of the test, so the copies of all three adds fail with ENOSPC.
    const AtomicFile::WriteRefusal refusal(AppPaths::applicationFolder(), ENOSPC);
    const auto addAndWait = [&](const QStringList& files) {
        const qsizetype ended = finished.size();
        adder.add(files, listing.id);
        // The failure text belongs to the copying and not to the finished signal, so both ends are
        // awaited before the messages are counted.
        return StoreFixtures::waitUntil([&] { return finished.size() == ended + 1 && store->copyingProjectIDs().isEmpty(); });
    };

    ASSERT_TRUE(addAndWait({photo(QStringLiteral("First/IMG_0001.jpg")), photo(QStringLiteral("First/IMG_0002.jpg"))}));
    ASSERT_EQ(told.size(), 1);
    const QString folder = QDir::toNativeSeparators(AppPaths::libraryMedia(listing.id));
    const auto toldText = [&](const QString& what, const QString& items) {
        // Singular or plural is read from the joined names: a comma means two or more, so the file
        // names used here must hold none.
        const bool one = !items.contains(u',');
        // All three values go in with one call, so a percent sign in the folder's path cannot be
        // taken for a further placeholder.
        return what + QStringLiteral(" could not be copied into the library folder “%1”:\n\n%2: %3.\n\n").arg(folder, items, full)
               + (one ? QStringLiteral("It is in the listing all the same, using that file where it is. To have it copied, ")
                      : QStringLiteral("They are in the listing all the same, using those files where they are. To have "
                                       "them copied, "))
               + QStringLiteral("make sure Quintara can write into that folder (room on its disk, your account allowed to "
                                "write there, no file standing where one of its folders belongs): the copy is tried again "
                                "the next time media is added to this listing.");
    };
    EXPECT_EQ(told[0], toldText(QStringLiteral("2 items"), QStringLiteral("IMG_0001.jpg, IMG_0002.jpg")));

    // The next add tries the earlier two again, but tells only of its own.
    ASSERT_TRUE(addAndWait({photo(QStringLiteral("Second/room_01.jpg")), photo(QStringLiteral("Second/room_02.jpg")),
                            photo(QStringLiteral("Second/room_03.jpg"))}));
    // The add itself reports plain success; the failed copies are told only through the copier's
    // signal.
    EXPECT_EQ(finished.last()[0].toString(), QStringLiteral("Added 3 items."));
    ASSERT_EQ(told.size(), 2);
    // Five items now lack their copy, yet the text counts and names just the three of this add.
    EXPECT_EQ(told[1], toldText(QStringLiteral("3 items"), QStringLiteral("room_01.jpg, room_02.jpg, room_03.jpg")));
    EXPECT_EQ(storedPaths(), (QStringList{"IMG_0001.jpg", "IMG_0002.jpg", "room_01.jpg", "room_02.jpg", "room_03.jpg"}));

    // A single file checks the singular wording while the failures of two earlier adds are still
    // open.
    ASSERT_TRUE(addAndWait({photo(QStringLiteral("Third/deck.jpg"))}));
    ASSERT_EQ(told.size(), 3);
    EXPECT_EQ(told[2], toldText(QStringLiteral("1 item"), QStringLiteral("deck.jpg")));
}

}  // namespace
