/*
 * Drives exporting, archiving and reopening of listings through the library view, with the
 * questions a user would answer replaced by values held in the fixture. A test sets those answers,
 * starts an action and then waits for the view's import message, because the writing and copying
 * end after the call has returned. The busy mark, the listings, the selection and the files on
 * disk are checked around that message. An alert has to be dismissed before the next action is
 * awaited, or the wait would end at once on the old message. The browser's empty state is tested
 * without the fixture, against a stored screenshot.
 */
#include "Features/ProjectLibrary/Archive/ArchiveActions.h"
#include "Features/ProjectLibrary/Archive/ArchiveBrowserSheet.h"
#include "Features/ProjectLibrary/Archive/ArchiveTexts.h"
#include "Features/Shell/AppCommands.h"
#include "Features/Shell/CommandBus.h"
#include "Support/ListingArchiveFormat.h"
#include "Support/OutputSettings.h"
#include "support/ListingArchiveFixtures.h"
#include "support/LibraryViewFixture.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/TextFit.h"
#include "support/WidgetShot.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The listings column with its archive actions asking nobody: the answers are set per test
// and every question asked is counted.
class ArchiveActionsTest : public LibraryViewFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below use the view, the store and listing A.
        LibraryViewFixture::SetUp();
        ASSERT_TRUE(elsewhere.isValid());
        ArchiveActions::Choosers choosers;
        // The lambdas capture the fixture and read its members when called, so a test can change
        // an answer after this set-up and still have it used. An empty optional stands for Cancel.
        choosers.exportSize = [this](const QString&) {
            ++sizeAsked;
            return size;
        };
        // The suggested name is recorded before the answer is given, so a cancelled save panel
        // still leaves a trace in suggestedNames.
        choosers.saveBundle = [this](const QString& suggested) {
            suggestedNames.append(suggested);
            return saveTo;
        };
        choosers.openBundle = [this] { return openFrom; };
        choosers.reveal = [this](const QString& path) { revealed.append(path); };
        archive().setChoosers(choosers);
        // A's one still is on disk, so every bundle carries a source.
        Project withMedia = a;
        withMedia.photos = {ProjectPhoto::make(fileIn(elsewhere.filePath("media")), MediaKind::still)};
        store->setProjects({withMedia, b, c});
    }
    ArchiveActions& archive() const { return *view->archive(); }
    // The sentence of the "Import" alert, once one is shown.
    QString awaitMessage()
    {
        // On a timeout the expectation fails and an empty string is returned, so the calling test
        // goes on to its own checks instead of reading an empty optional.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->importMessage().has_value(); }, 20000));
        return view->importMessage().value_or(QString());
    }
    // Rejects the alert and lets the event loop turn once before checking that the message is
    // gone. A failed assertion here ends only this helper, not the test that called it.
    void dismissAlert()
    {
        if (QMessageBox* box = view->messageAlert())
            box->reject();
        QTest::qWait(0);
        ASSERT_FALSE(view->importMessage());
    }
    bool busy(const QUuid& id) const { return store->copyingProjectIDs().contains(id); }
    QString archiveFolder() const { return LibrarySettings::baseURL(); }
    // A bundle of A written through "Export Archive…" at this path.
    QString exportA(const QString& path)
    {
        // The path stays in saveTo after the call. It may lack the extension: for "Oak" the bundle
        // lies at "Oak.quintara", which is the path handed back.
        saveTo = path;
        archive().exportArchive(stored(a.id));
        const QString text = awaitMessage();
        dismissAlert();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Exported"))) << text.toStdString();
        return ArchiveTexts::withBundleExtension(path);
    }

    QTemporaryDir elsewhere;
    // Three states: no value cancels the question, while true and false are both answers that let
    // the export go on. The initial false means a test that doesn't care about the question gets
    // past it.
    std::optional<bool> size = false;
    std::optional<QString> saveTo;
    std::optional<QString> openFrom;
    int sizeAsked = 0;
    QStringList suggestedNames;
    QStringList revealed;
};

}  // namespace

// The two questions come one after the other, so each is cancelled in its own run. The single
// entry in suggestedNames after the second run shows that the first never reached the save panel.
TEST_F(ArchiveActionsTest, cancellingEitherQuestionWritesNothingAndMarksNothing)
{
    size = std::nullopt;
    archive().exportArchive(stored(a.id));
    EXPECT_EQ(sizeAsked, 1);
    EXPECT_TRUE(suggestedNames.isEmpty()) << "no save panel after Cancel";

    size = true;
    saveTo = std::nullopt;
    archive().exportArchive(stored(a.id));
    EXPECT_EQ(suggestedNames, QStringList{"A.quintara"});
    EXPECT_FALSE(busy(a.id));
    // That nothing happens can't be waited for, so the event loop runs for a short while to give a
    // wrongly started export the chance to report.
    QTest::qWait(50);
    EXPECT_FALSE(view->importMessage());
    // A bundle is a folder, so the listing has to include folders as well as files.
    EXPECT_TRUE(QDir(elsewhere.path()).entryList({"*.quintara"}, QDir::AllEntries).isEmpty());
}

TEST_F(ArchiveActionsTest, exportWritesTheNamedBundleOnAWorkerWhileTheRowShowsBusy)
{
    // The name is given without its extension, and the bundle is looked for below with the
    // extension added.
    saveTo = elsewhere.filePath("Smith House");
    archive().exportArchive(stored(a.id));
    // Read before the event loop runs again, so the mark must be set within the call itself.
    EXPECT_TRUE(busy(a.id)) << "busy from the moment the write starts";
    // A library copy ending meanwhile clears the store's mark; the archive's stays.
    store->setCopyingProjectIDs({});
    // busy() reads the same set that was just emptied, so A is still in it only if the archive's
    // own mark is kept apart from the copies' marks.
    EXPECT_TRUE(busy(a.id));

    EXPECT_TRUE(awaitMessage().startsWith(QStringLiteral("Exported “A” with all its source assets.")));
    EXPECT_FALSE(busy(a.id));
    const QString bundle = elsewhere.filePath("Smith House.quintara");
    EXPECT_TRUE(QFileInfo(bundle).isDir());
    EXPECT_TRUE(QFileInfo::exists(bundle + "/" + ListingArchive::kProjectFile));
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"})) << "exporting keeps the listing";
}

TEST_F(ArchiveActionsTest, aFailedExportSaysWhyAndLeavesNoBusyMark)
{
    // A file where the bundle's folder would have to be.
    QFile blocker(elsewhere.filePath("taken"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file as the parent makes creating the folder fail whatever rights the test runs
    // with, which a write-protected folder would not do for an administrator.
    saveTo = elsewhere.filePath("taken/Oak");
    archive().exportArchive(stored(a.id));
    EXPECT_TRUE(awaitMessage().startsWith(QStringLiteral("Export failed: ")));
    EXPECT_FALSE(busy(a.id));
}

// The second case has "A.quintara" taken already, so the bundle becomes "A 2.quintara": counting
// starts at 2. The cases also differ in whether the closed listing is the selected one.
TEST_F(ArchiveActionsTest, archiveAndCloseFilesACoreBundleUnderAFreeNameThenRemovesTheListing)
{
    const struct {
        QString takenName;    // already in the archive folder
        bool selectIt;
        QString expectedBundle;
    } cases[] = {
        {{}, true, "A.quintara"},
        {"A.quintara", false, "A 2.quintara"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.expectedBundle.toStdString());
        // The case before has removed A from the store, so the listings are made anew, and A is
        // given its media file again.
        ThreeListingsFixture::SetUp();  // A, B and C again
        Project withMedia = a;
        withMedia.photos = {ProjectPhoto::make(fileIn(elsewhere.filePath("media")), MediaKind::still)};
        store->setProjects({withMedia, b, c});
        if (!row.takenName.isEmpty()) {
            // An empty folder is enough to take the name; it need not hold a bundle.
            ASSERT_TRUE(QDir().mkpath(QDir(archiveFolder()).filePath(row.takenName)));
        }
        view->setSelectedListing(row.selectIt ? a.id : b.id);

        archive().archiveAndClose(stored(a.id));
        EXPECT_TRUE(busy(a.id));
        // The text is copied and the alert dismissed before the checks, so that the next case
        // waits for its own message.
        const QString text = awaitMessage();
        dismissAlert();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Saved “A” to ") + LibrarySettings::displayPath() +
                                    QStringLiteral(". Re-open it anytime to re-render.")))
            << text.toStdString();
        EXPECT_TRUE(QFileInfo::exists(QDir(archiveFolder()).filePath(row.expectedBundle + "/project.json")));
        EXPECT_EQ(names(), (QStringList{"B", "C"}));
        EXPECT_FALSE(busy(a.id));
        // Closing the selected listing clears the selection; closing A while B is selected leaves
        // B selected.
        EXPECT_EQ(view->selectedListing(), row.selectIt ? std::nullopt : std::optional<QUuid>(b.id));
        // Each case starts without the bundles of the one before, so the free name depends on its
        // own takenName alone.
        QDir(archiveFolder()).removeRecursively();
    }
}

TEST_F(ArchiveActionsTest, anArchiveAndCloseThatCannotWriteKeepsListingMediaAndSelection)
{
    // The archive folder cannot be made: a file stands where it would be.
    QDir().mkpath(QFileInfo(archiveFolder()).absolutePath());
    QFile blocker(archiveFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    view->setSelectedListing(a.id);
    // A copy taken before the action, so the whole listing can be compared afterwards and its
    // media path is still known if the listing were lost.
    const Project before = stored(a.id);

    archive().archiveAndClose(before);
    EXPECT_TRUE(awaitMessage().startsWith(QStringLiteral("Couldn’t save the library: ")));
    EXPECT_EQ(stored(a.id), before);
    EXPECT_TRUE(QFileInfo::exists(before.photos[0].path));
    EXPECT_EQ(view->selectedListing(), std::optional<QUuid>(a.id));
    EXPECT_FALSE(busy(a.id));
}

// Every reopening gives the listing a new id, even while the original A is still in the store. The
// three listings and two rounds make the five counted at the end.
TEST_F(ArchiveActionsTest, reopeningMakesANewSelectedListingEachTimeAndLeavesTheBundleAsItWas)
{
    const QString bundle = exportA(elsewhere.filePath("Oak"));
    const QStringList filesBefore = ListingArchiveFixtures::filesBelow(bundle);

    QList<QUuid> opened;
    for (int round = 0; round < 2; ++round) {
        // The alert of each round is dismissed at its end, otherwise the second round would read
        // the first one's message.
        openFrom = bundle;
        archive().openLibrary();
        EXPECT_EQ(awaitMessage(),
                  QStringLiteral("Opened “A”. No cached AI clips were bundled, so re-rendering may bill for AI video."));
        ASSERT_TRUE(view->selectedListing());
        const QUuid id = *view->selectedListing();
        EXPECT_EQ(view->justOpenedListing(), std::optional<QUuid>(id));
        QStringList buttons;
        for (QAbstractButton* button : view->messageAlert()->buttons())
            buttons.append(button->text());
        EXPECT_EQ(buttons, (QStringList{"Render Now", "Later"}));
        EXPECT_EQ(stored(id).name, QStringLiteral("A"));
        EXPECT_EQ(stored(id).photos.size(), 1);
        EXPECT_NE(id, a.id);
        opened.append(id);
        dismissAlert();
    }
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_EQ(store->projects().size(), 5);
    EXPECT_EQ(ListingArchiveFixtures::filesBelow(bundle), filesBefore);
}

TEST_F(ArchiveActionsTest, aBundleThatDoesNotImportChangesNothingAndSaysWhy)
{
    const QString notABundle = elsewhere.filePath("<b>Empty</b>.quintara");
    // The folder has the right extension but no project.json. Its name holds markup, so a label
    // that interpreted rich text would show it in bold instead of as typed.
    ASSERT_TRUE(QDir().mkpath(notABundle));
    const QList<Project> before = store->projects();
    openFrom = notABundle;
    archive().openLibrary();
    // Asked for straight after the call, before the event loop can finish the import and take the
    // progress away.
    ASSERT_NE(archive().reopenProgress(), nullptr) << "the copying shows its progress";
    for (QLabel* label : archive().reopenProgress()->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << "a bundle's name is never markup";
    EXPECT_EQ(awaitMessage(), QStringLiteral("Couldn't open that library: That doesn't look like a Quintara library "
                                             "(missing project.json)."));
    EXPECT_EQ(store->projects(), before);
    EXPECT_FALSE(view->justOpenedListing());
}

TEST_F(ArchiveActionsTest, theBrowserListsTheArchiveFolderNewestFirstAndReopensFromARow)
{
    // Goes through the command bus instead of calling showBrowser(), so this also covers the
    // command reaching the archive actions.
    CommandBus::shared().post(CommandName::reopenArchive);
    ArchiveBrowserSheet* sheet = archive().browser();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->emptyState()->isVisible()) << "an empty list while the folder is read";
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->loaded(); }, 10000));
    EXPECT_TRUE(sheet->emptyState()->isVisible());
    sheet->showFolderButton()->click();
    EXPECT_EQ(revealed, QStringList{archiveFolder()});
    EXPECT_TRUE(sheet->isVisible()) << "revealing leaves the sheet open";
    sheet->doneButton()->click();
    // Lets the closing of the first sheet finish before exports and a second sheet follow.
    QTest::qWait(0);

    // Both bundles hold listing A, so the names "Older" and "Newer" expected in the list can come
    // only from the bundles' file names.
    exportA(QDir(archiveFolder()).filePath("Older"));
    exportA(QDir(archiveFolder()).filePath("Newer"));
    // The manifests' times, a minute apart, decide the order.
    for (const auto& [name, minute] : {std::pair{"Older", 1}, std::pair{"Newer", 2}}) {
        const QString manifest = QDir(archiveFolder()).filePath(QString(name) + ".quintara/manifest.json");
        QJsonObject object = ListingArchiveFixtures::readObject(manifest);
        // Minute 1 gives 10:01 and minute 2 gives 10:02. Only this key is replaced; the rest of
        // the manifest is written back as it was read.
        object["exportedAt"] = QStringLiteral("2026-01-01T10:0%1:00Z").arg(minute);
        ListingArchiveFixtures::writeBundleFile(manifest, QJsonDocument(object).toJson());
    }

    archive().showBrowser();
    sheet = archive().browser();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->loaded(); }, 10000));
    ASSERT_EQ(sheet->archives().size(), 2);
    EXPECT_EQ(sheet->archives()[0].name, QStringLiteral("Newer"));
    EXPECT_EQ(sheet->archives()[1].name, QStringLiteral("Older"));
    EXPECT_FALSE(sheet->emptyState()->isVisible());

    QPushButton* reopen = nullptr;
    for (QPushButton* button : sheet->list()->findChildren<QPushButton*>())
        if (button->accessibleName() == QStringLiteral("Reopen Older"))
            reopen = button;
    ASSERT_NE(reopen, nullptr);
    // The pointer turns null when the sheet is destroyed, which lets the wait below see it go
    // without touching a deleted object.
    QPointer<ArchiveBrowserSheet> gone(sheet);
    reopen->click();
    EXPECT_TRUE(awaitMessage().startsWith(QStringLiteral("Opened “A”.")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !gone; }));
    // The three listings from the set-up and the reopened one. The exports removed none.
    EXPECT_EQ(store->projects().size(), 4);
}

TEST(ArchiveBrowserSheetTest, anEmptyArchiveFolderLooksAsCommittedOnceReadWithItsButtonsWholeAndApart)
{
    AppStyle::apply();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The shown folder text is fixed, because the temporary folder's path differs from run to run
    // and would change the picture. The size is fixed for the same reason.
    ArchiveBrowserSheet sheet(folder.path(), QStringLiteral("~/Videos/Quintara Libraries"), [](const QString&) {});
    sheet.resize(460, 420);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // The empty state appears only once the folder has been read, so an earlier shot would miss
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.loaded(); }, 10000));
    EXPECT_TRUE(matchesScreenshot(widgetShot(sheet, QColor(0x1e, 0x1e, 0x20)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/ArchiveBrowserEmpty.png")))));
    for (QPushButton* button : {sheet.openOtherButton(), sheet.showFolderButton(), sheet.doneButton()})
        EXPECT_TRUE(showsTextWhole(*button));
    // QRect::right() is the last pixel inside the button, so a difference of 6 leaves at least 5
    // clear pixels between the two.
    EXPECT_GE(sheet.showFolderButton()->geometry().left() - sheet.openOtherButton()->geometry().right(), 6)
        << "the two buttons stand apart";
}
