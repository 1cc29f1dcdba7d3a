/*
 * Runs the whole card import against real files in a temporary home: choose a folder, read it,
 * curate on the sheet, import into the store, copy, compare, and hand over the reports. The
 * fixture stands in for the mounted volumes and the folder dialog, and the store and library come
 * from its base class. Reading, copying and checking finish later through the event loop, so the
 * tests wait for a condition before they look at a result. Some tests build the sheet directly
 * from a scan, where they need control over dates or lifetime.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/CameraCard/CardGroupSection.h"
#include "Features/CameraCard/CardImportSheet.h"
#include "Features/CameraCard/CardTile.h"
#include "Features/CameraCard/CardImportFlow.h"
#include "Platform/SecurityScope.h"
#include "Services/Library/LibraryCopy.h"
#include "Support/AppPaths.h"
#include "support/ListingStoreFixture.h"
#include "support/MediaFixtures.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A card mounted under the temporary home with a DCIM folder of generated stills, and the flow
// that imports it, with its volumes and folder dialog replaced.
class CardImportFlowTest : public ListingStoreFixture {
protected:
    CardImportFlowTest()
    {
        // Reads the member on each call, so a test can change the mounted volumes between two
        // imports.
        flow.setVolumes([this] { return volumes; });
        // Records what the dialog was asked and answers with the chosen folder; an empty optional
        // plays a cancelled dialog.
        flow.setFolderPicker([this](const QString& start, const QString& message) {
            asked.append({start, message});
            return chosen;
        });
    }

    // Numbers are padded to four digits, so names sort in card order: IMG_0001.jpg, IMG_0002.jpg.
    // Each still is one pixel wider than the one before, and the text file gives every card one
    // skipped entry.
    QString writeCard(const QString& name, int stills)
    {
        const QString card = root.filePath(name);
        for (int i = 1; i <= stills; ++i)
            MediaFixtures::writeJpeg(card + QStringLiteral("/DCIM/100CAM/IMG_%1.jpg").arg(i, 4, 10, QChar(u'0')), QSize(40 + i, 30));
        root.writeFile(name + "/DCIM/100CAM/readme.txt", "x");
        return card;
    }

    // Opens the board on the card, as the menu command does.
    CardImportSheet* openBoard(const QString& card)
    {
        chosen = card;
        flow.importFromCard();
        // Waits for either ending, a sheet or a finished reading without one; otherwise a folder
        // without media would sit out the full five seconds. Null means no board opened.
        if (!QTest::qWaitFor([&] { return flow.sheet() != nullptr || !flow.isScanning(); }, 5000))
            return nullptr;
        return flow.sheet();
    }

    // Puts a copy in the library before the copier gets there, for the first `count` items of
    // every new listing: the card file's size but not its first byte, so the copier keeps it and
    // only a comparison of the whole content finds it.
    void damageCopies(QObject* context, int count)
    {
        // Must be connected before the import starts, because the bad copy has to be in place
        // before the copier reaches the item. The connection ends with the context object.
        QObject::connect(store.get(), &ProjectStore::projectsChanged, context, [this, count] {
            for (const Project& listing : store->projects()) {
                for (const ProjectPhoto& item : listing.photos.mid(0, count)) {
                    // Asks for the same destination as the library copy itself, so the planted
                    // file sits exactly where the copier will look.
                    const QString copy = LibraryCopy::destination(AppPaths::libraryMedia(listing.id), item.id, item.path);
                    // The signal comes more than once. A copy already in place is left alone, and
                    // an item whose path is in the library has no card file left to read from.
                    if (QFile::exists(copy) || item.path.startsWith(AppPaths::libraryMedia(listing.id)))
                        continue;
                    QFile source(item.path);
                    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
                    QByteArray bytes = source.readAll();
                    // Flipping one bit changes the byte whatever its value, and the size stays the
                    // same.
                    bytes[0] = char(bytes[0] ^ 0x01);
                    // The path is made relative because writeFile places its files under the
                    // temporary root.
                    root.writeFile(QDir(root.path()).relativeFilePath(copy), bytes);
                }
            }
        });
    }

    bool waitForStage(CardImportSheet& sheet, CardStage::Kind kind)
    {
        return QTest::qWaitFor([&] { return sheet.board().stage().kind == kind; }, 10000);
    }

    QList<MountedVolume> volumes = {{"/", QString("root"), false, false, true}};
    // Empty until a test sets it, so importing without openBoard acts as if the user had cancelled
    // the dialog.
    std::optional<QString> chosen;
    QList<std::pair<QString, QString>> asked;
    // Declared last, so it is built after the members its callbacks read and is destroyed before
    // them.
    CardImportFlow flow{*store, *library, nullptr};
};

// The plain root volume stands first in the list yet is passed over, and the first of the two
// cards wins. With no volumes at all, the dialog starts at the fallback folder and its message
// changes.
TEST_F(CardImportFlowTest, theDialogOpensOnTheFirstCardFoundElseWhereCardsAreMounted)
{
    const QString first = writeCard("FIRST", 1);
    volumes.append({first, QString("FIRST"), true, true, false});
    volumes.append({writeCard("SECOND", 1), QString("SECOND"), true, true, false});
    flow.importFromCard();
    volumes = {};
    flow.importFromCard();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], std::make_pair(first, QString("Your card is selected — click Import to bring in its media.")));
    EXPECT_EQ(asked[1].second, "No card detected — pick your camera card or any folder of clips.");
    EXPECT_NE(asked[1].first, "/Volumes");
    EXPECT_EQ(asked[1].first, CardScan::fallbackFolder());
    EXPECT_FALSE(flow.isScanning()) << "a cancelled dialog reads nothing";
    EXPECT_EQ(flow.sheet(), nullptr);
}

TEST_F(CardImportFlowTest, aFolderWithoutMediaSaysSoAndOpensNothing)
{
    // Dropping the last path section leaves the folder. The markup in its name must reach the
    // message unchanged.
    const QString empty = root.writeFile("Empty <b>card/notes.txt", "x").section('/', 0, -2);
    QSignalSpy messages(&flow, &CardImportFlow::message);
    EXPECT_EQ(openBoard(empty), nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), "No photos or clips found on “Empty <b>card”.");
    // Access to the folder has to be given back on this path too, although no sheet is there to do
    // it on closing.
    EXPECT_EQ(SecurityScope::openAccessCount(empty), 0);
}

TEST_F(CardImportFlowTest, aCancelledReadingOpensNothingAndSaysNothing)
{
    chosen = writeCard("CARD", 3);
    QSignalSpy messages(&flow, &CardImportFlow::message);
    flow.importFromCard();
    // Cancels straight after the start, with no wait in between that would let the reading deliver
    // its result.
    flow.cancelScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flow.isScanning(); }, 5000));
    // Gives a late result time to arrive; if it were not dropped, it would open a sheet or send a
    // message.
    QTest::qWait(20);
    EXPECT_EQ(flow.sheet(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_EQ(SecurityScope::openAccessCount(*chosen), 0);
}

// Follows one import from key presses to the closed board. Of three stills, the first is tagged K
// and the last rejected, so two are imported and verified. The stage reaches safe after the
// comparison, and the reports go out when the user clicks Done.
TEST_F(CardImportFlowTest, aGeneratedCardImportsTaggedAndIsCalledSafeOnlyAfterEveryCopyMatches)
{
    const QString card = writeCard("CARD", 3);
    CardImportSheet* sheet = openBoard(card);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->scan().cardName, "CARD");
    ASSERT_EQ(sheet->board().clips().size(), 3);
    EXPECT_EQ(sheet->importTitle(), "Import 3 Keepers");
    EXPECT_EQ(SecurityScope::openAccessCount(card), 1) << "the card is held while its board is open";

    // A copy of the list, because the urls are still needed after the board has closed.
    const QList<CardIngest::Clip> clips = sheet->board().clips();
    sheet->select(clips[0].url, {});
    QTest::keyClick(sheet, Qt::Key_K);
    sheet->select(clips[2].url, {});
    QTest::keyClick(sheet, Qt::Key_Backspace);
    EXPECT_EQ(sheet->importTitle(), "Import 2 Keepers");
    sheet->sections()[0]->nameField()->setText("  12 Oak Lane ");
    // setText does not emit textEdited, which Qt reserves for typing, so the signal is sent by
    // hand to make the sheet take the name.
    emit sheet->sections()[0]->nameField()->textEdited("  12 Oak Lane ");

    QSignalSpy imported(&flow, &CardImportFlow::imported);
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(waitForStage(*sheet, CardStage::Kind::safe)) << sheet->stageLine().toStdString();
    EXPECT_EQ(sheet->stageLine(), "2 files verified in the library — SAFE TO FORMAT the card.");
    EXPECT_TRUE(imported.isEmpty()) << "the reports wait for the user";

    ASSERT_EQ(sheet->reports().size(), 1);
    // Taken as a copy, so it does not depend on the sheet's own list.
    const ImportReport report = sheet->reports()[0];
    EXPECT_EQ(report.photos, 2);
    EXPECT_EQ(report.skipped.value("txt"), 1);
    const Project& listing = stored(*report.projectID);
    EXPECT_EQ(listing.name, "12 Oak Lane");
    ASSERT_EQ(listing.photos.size(), 2);
    EXPECT_TRUE(listing.photos[0].path.startsWith(AppPaths::libraryMedia(listing.id))) << "copied into the library";
    ASSERT_TRUE(listing.photos[0].tag);
    EXPECT_EQ(listing.photos[0].tag->zone, "K");

    sheet->doneButton()->click();
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported[0][0].value<QList<ImportReport>>().size(), 1);
    // Work the import started on the card's files (its stills are read in the still reader) may
    // hold the card's access a moment longer; then nothing holds it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return SecurityScope::openAccessCount(card) == 0; }, 20000))
        << "closing the board lets go of the card";
    EXPECT_TRUE(QFile::exists(clips[2].url)) << "nothing on the card changes";
}

// The planted copy has the right size, so the copier accepts it and the content check is what
// finds it. The failure carries the card file's name, Done stays hidden, and the other button
// still hands the reports over.
TEST_F(CardImportFlowTest, aCopyDamagedInItsFirstByteEndsInTroubleNamingIt)
{
    const QString card = writeCard("CARD", 2);
    CardImportSheet* sheet = openBoard(card);
    ASSERT_NE(sheet, nullptr);
    damageCopies(sheet, 1);
    QSignalSpy imported(&flow, &CardImportFlow::imported);
    sheet->importButton()->click();
    ASSERT_TRUE(waitForStage(*sheet, CardStage::Kind::trouble)) << sheet->stageLine().toStdString();
    EXPECT_EQ(sheet->board().stage().failures, QStringList{"IMG_0001.jpg"});
    EXPECT_EQ(sheet->stageLine(), "1 copies did NOT verify — keep the card! (IMG_0001.jpg)");
    EXPECT_TRUE(sheet->closeKeepingButton()->isVisible());
    EXPECT_FALSE(sheet->doneButton()->isVisible());
    sheet->closeKeepingButton()->click();
    EXPECT_EQ(imported.size(), 1);
}

// The gaps are 200, 1, 99 and 1 minutes; those above the 45-minute limit split the card into
// shoots of 1, 2 and 2. Rejecting the single shot of the first leaves two listings, and the
// skipped text file is reported with the first listing made rather than the first shoot. Damaging
// two items per listing makes all four copies fail.
TEST_F(CardImportFlowTest, skipCountsGoToTheFirstListingMadeAndFailuresListInGroupThenCardOrder)
{
    const QString card = writeCard("CARD", 5);
    CardScan scan = CardScan::read(card);
    const QDateTime start(QDate(2026, 3, 5), QTime(9, 0));
    const QList<int> minutes = {0, 200, 201, 300, 301};  // three shoots: 1, 2 and 2 shots
    // Replaces the dates that were read, since the generated files would not give these gaps.
    for (int i = 0; i < scan.clips.size(); ++i)
        scan.clips[i].date = start.addSecs(60 * minutes[i]);
    CardImportSheet sheet(scan, *store, *library, clock);
    sheet.select(scan.clips[0].url, {});
    QTest::keyClick(&sheet, Qt::Key_Delete);
    // The title counts the shoots on the board, including the one whose shot is rejected.
    EXPECT_EQ(sheet.importTitle(), "Import into 3 Listings");
    damageCopies(&sheet, 2);
    sheet.importGroups();
    ASSERT_TRUE(waitForStage(sheet, CardStage::Kind::trouble));
    ASSERT_EQ(sheet.reports().size(), 2) << "the shoot left on the card makes no listing";
    EXPECT_EQ(sheet.reports()[0].skipped.value("txt"), 1);
    ASSERT_EQ(sheet.reports()[0].refused.size(), 1) << "the file left on the card is named with its count";
    EXPECT_TRUE(sheet.reports()[0].refused[0].fileName.endsWith(QStringLiteral(".txt")));
    EXPECT_TRUE(sheet.reports()[1].skipped.isEmpty());
    EXPECT_TRUE(sheet.reports()[1].refused.isEmpty());
    EXPECT_EQ(sheet.board().stage().failures, (QStringList{"IMG_0002.jpg", "IMG_0003.jpg", "IMG_0004.jpg", "IMG_0005.jpg"}));
    EXPECT_EQ(sheet.stageLine(), "4 copies did NOT verify — keep the card! (IMG_0002.jpg, IMG_0003.jpg, IMG_0004.jpg…)");
}

// Closing during the copy does not stop it, because the store carries it on without the sheet. The
// listing exists already, so its reports are handed over, but no outcome is announced.
TEST_F(CardImportFlowTest, escapeWhileCopyingHandsTheReportsOverAndLetsTheCopiesGoOn)
{
    const QString card = writeCard("CARD", 2);
    CardImportSheet* sheet = openBoard(card);
    ASSERT_NE(sheet, nullptr);
    QSignalSpy imported(&flow, &CardImportFlow::imported);
    QSignalSpy closed(sheet, &QDialog::finished);
    sheet->importGroups();
    EXPECT_EQ(sheet->board().stage().kind, CardStage::Kind::copying);
    // Read before any waiting, so no finished copy has been counted yet.
    EXPECT_EQ(sheet->progressText(), "0 of 2 files copied");
    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(sheet->board().stage().kind, CardStage::Kind::copying) << "never called safe";
    const QUuid id = *imported[0][0].value<QList<ImportReport>>()[0].projectID;
    // The store, not the sheet, is asked for the end of the copying, since the sheet has closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store->copyingProjectIDs().contains(id); }, 10000));
    EXPECT_TRUE(stored(id).photos[1].path.startsWith(AppPaths::libraryMedia(id))) << "the copies went on";
}

TEST_F(CardImportFlowTest, cancelMakesNothingAndHandsNothingOver)
{
    CardImportSheet* sheet = openBoard(writeCard("CARD", 2));
    ASSERT_NE(sheet, nullptr);
    QSignalSpy imported(&flow, &CardImportFlow::imported);
    QTest::keyClick(sheet, Qt::Key_Escape);
    // The same key that closes the sheet while copying leaves it open here, so a stray Escape does
    // not throw the curating away.
    EXPECT_TRUE(sheet->isVisible()) << "Escape only clears the selection while curating";
    sheet->cancelButton()->click();
    EXPECT_TRUE(imported.isEmpty());
    EXPECT_TRUE(store->projects().isEmpty());
}

// A menu opened on a selected tile acts on the whole selection, so PB goes to both clips as PB_01
// and PB_02. One opened on the unselected third clip acts on that clip alone. Clear Zone appears
// once a target has a tag.
TEST_F(CardImportFlowTest, theTileMenuTagsWithSubCodesAndTogglesRejection)
{
    CardImportSheet* sheet = openBoard(writeCard("CARD", 3));
    ASSERT_NE(sheet, nullptr);
    const QList<CardIngest::Clip> clips = sheet->board().clips();
    sheet->select(clips[0].url, {});
    sheet->select(clips[1].url, Qt::ControlModifier);
    auto entries = [](QMenu* menu) {
        QStringList titles;
        for (QAction* action : menu->actions())
            titles.append(action->isSeparator() ? "|" : action->text());
        return titles;
    };
    // The caller owns the menu. Its submenus go with it, so pointers such as subs are invalid
    // after a reset.
    std::unique_ptr<QMenu> menu(sheet->tileMenu(clips[1].url));
    EXPECT_EQ(entries(menu.get()), (QStringList{"Zone", "Sub-code", "|", "Reject — leave on card"}));
    QMenu* subs = menu->actions()[1]->menu();
    ASSERT_EQ(subs->actions().size(), 6);
    subs->actions()[0]->trigger();
    EXPECT_EQ(sheet->tile(clips[0].url)->accessibleName(), "Photo IMG_0001.jpg, PB_01, selected");
    EXPECT_EQ(sheet->tile(clips[1].url)->accessibleName(), "Photo IMG_0002.jpg, PB_02, selected");
    EXPECT_EQ(menu->actions()[0]->menu()->actions().size(), 20);

    menu.reset(sheet->tileMenu(clips[2].url));
    // No Clear Zone here, although the selected clips are tagged by now: the third one has no tag.
    EXPECT_EQ(entries(menu.get()), (QStringList{"Zone", "Sub-code", "|", "Reject — leave on card"})) << "acts on the clip alone";
    menu->actions().last()->trigger();
    // Built anew, because the entry's text depends on the clip's state when the menu is made.
    menu.reset(sheet->tileMenu(clips[2].url));
    EXPECT_EQ(menu->actions().last()->text(), "Keep (un-reject)");
    menu.reset(sheet->tileMenu(clips[0].url));
    EXPECT_EQ(entries(menu.get()), (QStringList{"Zone", "Sub-code", "Clear Zone", "|", "Reject — leave on card"}));
}

// With no keepers left, both ways to start are blocked: the button is disabled, and Return leaves
// the board curating.
TEST_F(CardImportFlowTest, everyClipRejectedDisablesTheImport)
{
    CardImportSheet* sheet = openBoard(writeCard("CARD", 2));
    ASSERT_NE(sheet, nullptr);
    for (const CardIngest::Clip& clip : sheet->board().clips())
        sheet->select(clip.url, Qt::ControlModifier);
    QTest::keyClick(sheet, Qt::Key_Delete);
    EXPECT_FALSE(sheet->importButton()->isEnabled());
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_TRUE(sheet->board().isCurating());
    EXPECT_TRUE(store->projects().isEmpty());
}

TEST_F(CardImportFlowTest, thumbnailsFillTheTilesAndStopWithTheSheet)
{
    CardImportSheet* sheet = openBoard(writeCard("CARD", 2));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->thumbs().size() == 2; }, 5000));
    EXPECT_TRUE(sheet->tile(sheet->board().clips()[1].url)->hasThumbnail());

    // A sheet of its own on the stack, so it still exists after closing and its thumbnails can be
    // counted.
    CardImportSheet closed(CardScan::read(writeCard("OTHER", 6)), *store, *library, clock);
    closed.show();
    closed.cancelButton()->click();
    // Time for thumbnails already under way to arrive; a closed sheet must not take them in.
    QTest::qWait(300);
    EXPECT_TRUE(closed.thumbs().isEmpty()) << "nothing reaches a closed sheet";
}

// Shots an hour apart in two shoots, with fixed local times, so the board reads the same on
// every machine.
CardScan boardScan(const QString& folder)
{
    CardScan scan;
    scan.cardName = "EOS_DIGITAL";
    scan.root = folder;
    const QDateTime start(QDate(2026, 3, 5), QTime(9, 30));
    // The gap of 84 minutes between 11 and 95 splits the clips into seven and three.
    const QList<int> minutes = {0, 2, 4, 5, 7, 9, 11, 95, 97, 99};
    // Indexes 3 and 7 become videos, so the first shoot shows both kinds of tile.
    for (int i = 0; i < minutes.size(); ++i)
        scan.clips.append({folder + QStringLiteral("/DCIM/IMG_%1.%2").arg(i).arg(i % 4 == 3 ? "mov" : "jpg"),
                           start.addSecs(60 * minutes[i]), i % 4 == 3});
    return scan;
}

// Brings several tile states into one picture: clips 0 to 2 tagged K, clip 4 rejected, and clip 8
// selected in the second shoot.
TEST_F(CardImportFlowTest, theBoardLooksAsCommitted)
{
    AppStyle::apply();
    // The folder does not exist, so no thumbnails can arrive and the picture does not depend on
    // their timing.
    CardImportSheet sheet(boardScan(root.filePath("missing")), *store, *library, clock);
    const QList<CardIngest::Clip> clips = sheet.board().clips();
    sheet.select(clips[0].url, {});
    sheet.select(clips[2].url, Qt::ShiftModifier);
    QTest::keyClick(&sheet, Qt::Key_K);
    sheet.select(clips[4].url, {});
    QTest::keyClick(&sheet, Qt::Key_Delete);
    sheet.select(clips[8].url, {});
    sheet.show();
    // Lets the shown sheet settle its layout before it is grabbed.
    QTest::qWait(50);
    EXPECT_EQ(sheet.sections().size(), 2);
    EXPECT_EQ(sheet.importTitle(), "Import into 2 Listings");
    EXPECT_TRUE(matchesScreenshot(sheet.grab().toImage(),
                                  TestFixtures::path(QStringLiteral("/../Features/screenshots/CardBoard.png"))));
}

}  // namespace
