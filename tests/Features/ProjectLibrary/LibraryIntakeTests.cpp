/*
 * Follows media from a drop or a picker through LibraryIntake into the store. Dropped folders open
 * a sheet that waits for a name, while loose files are imported at once; given a listing's id,
 * both join that listing. The results come back as two signals, message and selectListing, which
 * the fixture's spies record. Imports finish on the event loop, so the tests wait for a signal
 * before they read the store. Access to dropped folders is counted, to show that it ends with the
 * sheet.
 */
#include "Features/ProjectLibrary/LibraryIntake.h"
#include "Features/ProjectLibrary/NewListingSheet.h"
#include "Platform/SecurityScope.h"
#include "support/ListingStoreFixture.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LibraryIntakeTest : public ListingStoreFixture {
protected:
    // The window is visible and active before a test starts, since some tests send key presses to
    // the sheet.
    LibraryIntakeTest()
    {
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    QString photo(const QString& relative) { return MediaFixtures::writeJpeg(root.filePath(relative), {32, 24}); }
    QString text(const QString& relative) { return root.writeFile(relative, "notes"); }
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

    // The order of these members matters. The window is destroyed last, as the intake holds a
    // pointer to it, and the spies come after the intake they connect to.
    QWidget window;
    std::unique_ptr<LibraryIntake> intake = std::make_unique<LibraryIntake>(*store, *library, &window);
    QSignalSpy messages{intake.get(), &LibraryIntake::message};
    QSignalSpy selected{intake.get(), &LibraryIntake::selectListing};
};

// The message is read without waiting, as there is nothing to import and the answer comes within
// the call. It sums up the skipped files by extension, then gives the reason for the file by name
// after a blank line.
TEST_F(LibraryIntakeTest, aLoneTextFileMakesNoListingAndSaysWhatWasSkipped)
{
    intake->addDropped({url(text(QStringLiteral("drop/notes.txt")))});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Added 0 items. Skipped 1: 1 .txt.\n\nnotes.txt is left out: a .txt file is neither a photo nor a clip."));
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(intake->sheet(), nullptr);
}

// Unlike a text file, addresses with no file behind them are passed over without a message.
TEST_F(LibraryIntakeTest, aDropOfNothingThatExistsChangesNothing)
{
    intake->addDropped({url(root.filePath(QStringLiteral("moved.jpg"))), QUrl(QStringLiteral("https://example.com/a.jpg"))});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(intake->sheet(), nullptr);
    EXPECT_TRUE(store->projects().isEmpty());
}

TEST_F(LibraryIntakeTest, foldersOpenTheSheetWhileALoosePhotoBecomesAListingAtOnce)
{
    const QString kitchen = QFileInfo(photo(QStringLiteral("Kitchen/1.jpg"))).path();
    const QString drone = QFileInfo(photo(QStringLiteral("Drone/1.jpg"))).path();
    // The loose photo lies between the two folders, so the sheet's list shows that the folders
    // keep their order without it.
    intake->addDropped({url(kitchen), url(photo(QStringLiteral("Loose/porch.jpg"))), url(drone)});

    ASSERT_NE(intake->sheet(), nullptr);
    EXPECT_TRUE(intake->sheet()->isVisible());
    EXPECT_EQ(intake->sheet()->draft().folders(), (QStringList{kitchen, drone}));
    EXPECT_EQ(SecurityScope::openAccessCount(kitchen), 1) << "held while the sheet is open";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !selected.isEmpty(); }, 5000));
    ASSERT_EQ(store->projects().size(), 1);
    EXPECT_EQ(selected[0][0].toUuid(), store->projects()[0].id);
    // The listing made from a loose photo is named after the folder the photo lies in.
    EXPECT_EQ(store->projects()[0].name, QStringLiteral("Loose"));
    EXPECT_TRUE(messages.isEmpty()) << "a clean import shows no alert";

    QTest::keyClick(intake->sheet(), Qt::Key_Escape);
    EXPECT_EQ(SecurityScope::openAccessCount(kitchen), 0) << "let go as the sheet is cancelled";
    EXPECT_EQ(SecurityScope::openAccessCount(drone), 0);
    // Gives a creation that was wrongly queued the chance to run before the listings are counted.
    // The one that remains is the loose photo's.
    QCoreApplication::processEvents();
    EXPECT_EQ(store->projects().size(), 1) << "the cancelled sheet made nothing";
}

TEST_F(LibraryIntakeTest, creatingFromDroppedFoldersLetsThemGoBeforeTheSummary)
{
    // A folder without media makes no listing, so nothing but the drop holds it.
    const QString notes = QFileInfo(text(QStringLiteral("Notes/notes.txt"))).path();
    intake->addDropped({url(notes)});
    // No real count is negative, so a value still at -1 would show that the handler never ran.
    int accessAtSummary = -1;
    // The count is read inside the signal, because by the time the wait below returns the folder
    // could have been let go after the message.
    QObject::connect(intake.get(), &LibraryIntake::message,
                     [&] { accessAtSummary = SecurityScope::openAccessCount(notes); });
    ASSERT_NE(intake->sheet(), nullptr);
    // Return in the name field creates the listing, here with the name the sheet already has.
    QTest::keyClick(intake->sheet()->nameField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000));
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Added 0 items. Skipped 1: 1 .txt.\n\nnotes.txt is left out: a .txt file is neither a photo nor a clip."));
    EXPECT_EQ(accessAtSummary, 0);
    EXPECT_TRUE(selected.isEmpty());
    // The sheet has to be gone before the next drop, so that the one found then is new.
    EXPECT_TRUE(QTest::qWaitFor([&] { return intake->sheet() == nullptr; }, 2000)) << "the sheet goes once it has created";

    const QString house = QFileInfo(photo(QStringLiteral("House/1.jpg"))).path();
    text(QStringLiteral("House/notes.txt"));
    intake->addDropped({url(house)});
    ASSERT_NE(intake->sheet(), nullptr);
    QLineEdit* name = intake->sheet()->nameField();
    QTest::keyClicks(name, QStringLiteral("Elm House"));
    QTest::keyClick(name, Qt::Key_Return);
    // The first message is still in the spy, so the second drop is done when there are two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 2; }, 5000));
    EXPECT_EQ(messages[1][0].toString(), QStringLiteral("Added 1 item. Skipped 1: 1 .txt.\n\nnotes.txt is left out: a .txt file is neither a photo nor a clip."));
    ASSERT_EQ(store->projects().size(), 1);
    EXPECT_EQ(store->projects()[0].name, QStringLiteral("Elm House"));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toUuid(), store->projects()[0].id);
}

TEST_F(LibraryIntakeTest, anOpenSheetLetsTheDroppedFoldersGoWhenTheWindowCloses)
{
    const QString attic = QFileInfo(photo(QStringLiteral("Attic/1.jpg"))).path();
    intake->addDropped({url(attic)});
    ASSERT_EQ(SecurityScope::openAccessCount(attic), 1);
    // Destroys the intake while its sheet is open, as closing the window would. The access has to
    // be released on this path too, where nobody has confirmed or cancelled.
    intake.reset();
    EXPECT_EQ(SecurityScope::openAccessCount(attic), 0);
    EXPECT_TRUE(store->projects().isEmpty());
}

TEST_F(LibraryIntakeTest, aCancelledLooseImportMakesNothingAndSaysNothing)
{
    intake->addDropped({url(photo(QStringLiteral("Loose/a.jpg"))), url(photo(QStringLiteral("Loose/b.jpg")))});
    ASSERT_NE(intake->progress(), nullptr);
    // Emits what the dialog sends when its Cancel button is pressed. The event loop hasn't run
    // since the drop, so the import can't have delivered its result yet.
    emit intake->progress()->canceled();
    // The dialog goes once the copy has handed back.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return intake->progress() == nullptr; }));
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(selected.isEmpty());
}

// Calls finish() directly with made-up reports, so no files are needed. In "threeClean" the last
// report with a listing is selected and nothing is said. In "skipsMerged" 10 and 2 make 12 items,
// and the two .txt counts merge into one. The pipe shows that a file left out for a stated reason
// brings up the message even when nothing is counted as skipped.
TEST_F(LibraryIntakeTest, finishSelectsTheLastNewListingAndSumsEveryReport)
{
    const QUuid first = QUuid::createUuid(), last = QUuid::createUuid();
    const struct {
        const char* title;
        QList<ImportReport> reports;
        std::optional<QUuid> selects;
        std::optional<QString> says;
    } cases[] = {
        {"nothing", {}, std::nullopt, QStringLiteral("Added 0 items.")},
        {"threeClean", {{first, 2, 1, {}}, {std::nullopt, 0, 0, {}}, {last, 1, 0, {}}}, last, std::nullopt},
        {"skipsMerged",
         {{first, 10, 2, {{QStringLiteral("txt"), 1}}}, {std::nullopt, 0, 0, {{QStringLiteral("txt"), 1}, {QStringLiteral("unreadable"), 1}}}},
         first,
         QStringLiteral("Added 12 items. Skipped 3: 2 .txt, 1 unreadable.")},
        {"cleanButAPipeLeftOut",
         {{first, 2, 1, {}, {{QStringLiteral("pipe_photo.jpg"), QStringLiteral("it is a named pipe, not a regular file"), true}}}},
         first,
         QStringLiteral("Added 3 items.\n\npipe_photo.jpg is left out: it is a named pipe, not a regular file.")},
    };
    for (const auto& c : cases) {
        // The spies keep gathering, so without clearing them a case that should stay silent would
        // show the signals of the one before.
        messages.clear();
        selected.clear();
        intake->finish(c.reports);
        EXPECT_EQ(selected.isEmpty() ? std::nullopt : std::optional(selected.last()[0].toUuid()), c.selects) << c.title;
        EXPECT_EQ(messages.isEmpty() ? std::nullopt : std::optional(messages.last()[0].toString()), c.says) << c.title;
    }
}

// With a listing's id the folder opens no sheet: its two photos and the loose one are added
// together and reported in a single message. That message comes even after a clean import, since
// the selection doesn't change to show the result.
TEST_F(LibraryIntakeTest, mediaDroppedOnAListingJoinIt)
{
    Project cabin = StoreFixtures::listing(QStringLiteral("Cabin"));
    store->setProjects({cabin});
    const QString deck = QFileInfo(photo(QStringLiteral("Deck/1.jpg"))).path();
    photo(QStringLiteral("Deck/2.jpg"));

    intake->addDropped({url(deck), url(photo(QStringLiteral("x/loose.jpg")))}, cabin.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000));
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Added 3 items to “Cabin”."));
    EXPECT_EQ(stored(cabin.id).photos.size(), cabin.photos.size() + 3);
    EXPECT_TRUE(selected.isEmpty()) << "adding to a listing leaves the selection";

    QStringList asked;
    // Hands back two good photos with an empty file between them, which has to be skipped without
    // stopping the photo after it.
    intake->setFilePicker([&](QWidget*, const QString& message) {
        asked.append(message);
        return QStringList{photo(QStringLiteral("y/a.jpg")), root.writeFile(QStringLiteral("y/empty.png"), {}),
                           photo(QStringLiteral("y/b.jpg"))};
    });
    // An empty list is what a cancelled picker gives. It must bring no message, or the second
    // message below would not be the files' one.
    intake->setFolderPicker([&](QWidget*, const QString& message) {
        asked.append(message);
        return QStringList{};
    });
    intake->addFolders(cabin.id);
    intake->addFiles(cabin.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 2; }, 5000));
    EXPECT_EQ(messages[1][0].toString(), QStringLiteral("Added 2 items. Skipped 1: 1 unreadable.\n\nempty.png cannot be read: it is empty."));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Add folder(s) of photos or clips to “Cabin”."),
                                  QStringLiteral("Add individual photos or clips to “Cabin”.")}));
}

TEST_F(LibraryIntakeTest, aSecondDropWhileTheFirstIsReadLeavesTheFirstToFinish)
{
    Project cabin = StoreFixtures::listing(QStringLiteral("Cabin"));
    store->setProjects({cabin});
    const QString deck = QFileInfo(photo(QStringLiteral("Deck/1.jpg"))).path();
    photo(QStringLiteral("Deck/2.jpg"));
    const QString porch = QFileInfo(photo(QStringLiteral("Porch/1.jpg"))).path();

    // Both drops are made before the event loop runs, so the second arrives while the first is
    // still under way.
    intake->addDropped({url(deck)}, cabin.id);
    intake->addDropped({url(porch)}, cabin.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 2; }, 5000));
    QStringList said{messages[0][0].toString(), messages[1][0].toString()};
    // Which drop finishes first isn't fixed, so the two messages are sorted before they are
    // compared.
    said.sort();
    EXPECT_EQ(said, (QStringList{QStringLiteral("Added 1 item to “Cabin”."), QStringLiteral("Added 2 items to “Cabin”.")}));
    // Two photos from the first drop and one from the second. A result that overwrote the other
    // would leave fewer.
    EXPECT_EQ(stored(cabin.id).photos.size(), cabin.photos.size() + 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return intake->progress() == nullptr; }, 5000));
}

}  // namespace

// The importer is called through the library, yet its complaint has to arrive as a message of the
// intake. Three readable portrait clips stand beside the broken one, so a single bad file must be
// named even when the others can be measured.
TEST_F(LibraryIntakeTest, aClipTheLookAfterAnImportCannotReadIsToldInTheWindow)
{
    Project listing = StoreFixtures::listing(QStringLiteral("Portraits"));
    for (int i = 0; i < 3; ++i) {
        MediaFixtures::ClipOptions options;
        options.size = {48, 64};
        options.audioSampleRate = 0;
        listing.photos.append(
            ProjectPhoto::make(MediaFixtures::writeClip(root.filePath(QStringLiteral("shoot/c%1.mp4").arg(i)), options)));
    }
    // The file isn't empty, so it can't be turned away for its size and fails only when its
    // content is read.
    listing.photos.append(ProjectPhoto::make(root.writeFile(QStringLiteral("shoot/broken.mp4"), QByteArray(4096, 'x'))));
    store->setProjects({listing});

    TaskHandle measuring = library->importer().applyOrientationDefault(listing.id);
    ASSERT_TRUE(measuring.isValid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 20000));
    const QString told = messages[0][0].toString();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Some media of “Portraits” could not be read after it was added.")))
        << told.toStdString();
    // The text after the colon is left open, and only the file's name and the start of the
    // sentence are fixed.
    EXPECT_TRUE(told.contains(QStringLiteral("broken.mp4 cannot be read: "))) << told.toStdString();
}
