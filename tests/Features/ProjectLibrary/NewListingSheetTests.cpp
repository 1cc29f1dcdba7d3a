/*
 * Drives a NewListingSheet through its widgets and its own methods, over small photo folders
 * written beneath the fixture's root, and then reads the project store to see what was made. A
 * test builds folders, opens the sheet on them, fills in fields and starts the import with Return,
 * the skip button or a direct call. The import finishes later, so tests that expect a listing wait
 * for the created signal. Those that stop the import let background work run out before checking
 * that the store is still empty. The last test compares the sheet with a stored picture.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/ProjectLibrary/NewListingSheet.h"
#include "Features/Shared/AddressField.h"
#include "Platform/SecurityScope.h"
#include "Platform/Tasks.h"
#include "support/HolidayScope.h"
#include "support/ListingStoreFixture.h"
#include "support/MediaFixtures.h"
#include "support/ScreenshotMatch.h"
#include "support/StoreFixtures.h"
#include "support/TestFixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class NewListingSheetTest : public ListingStoreFixture {
protected:
    // A shoot folder holding `stills` small photos and a text file.
    QString shoot(const QString& name, int stills = 1)
    {
        // The name becomes the last part of the path, and the sheet shows that part in its list
        // and falls back on it for a listing's name, so the tests can look for it word for word.
        const QString folder = root.filePath(QStringLiteral("shoots/") + name);
        for (int i = 1; i <= stills; ++i)
            MediaFixtures::writeJpeg(QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i), {32, 24});
        // The text file is there to be skipped: a shoot with 2 stills holds 3 files, of which 2
        // can be imported.
        root.writeFile(QStringLiteral("shoots/%1/notes.txt").arg(name), "notes");
        return folder;
    }
    // The caller owns the sheet. It is shown here because several tests check that it stays
    // visible or gets hidden, and made the active window because they type into it.
    std::unique_ptr<NewListingSheet> sheet(const QStringList& folders)
    {
        auto made = std::make_unique<NewListingSheet>(*store, library->importer(), folders);
        made->show();
        QApplication::setActiveWindow(made.get());
        return made;
    }
    // Finds an edit field by its accessible name, which must match exactly, and gives null when
    // there is none.
    static QLineEdit* fieldNamed(QWidget& in, const QString& name)
    {
        for (QLineEdit* edit : in.findChildren<QLineEdit*>())
            if (edit->accessibleName() == name)
                return edit;
        return nullptr;
    }
    // Reads the listed folders back from their remove buttons instead of from the draft, so it
    // checks what the user sees.
    static QStringList folderNames(QWidget& in)
    {
        QStringList names;
        for (QToolButton* remove : in.findChildren<QToolButton*>())
            if (remove->accessibleName().startsWith(u"Remove "))
                names.append(remove->accessibleName().mid(7));
        return names;
    }
    static void dropOn(QWidget& target, const QList<QUrl>& urls)
    {
        // The events only point at this data, so it has to outlive both of them. It does, since
        // sendEvent returns after the event has been handled.
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The enter event must come first: Qt hands a drop to the widget that accepted the drag
        // when it entered.
        QApplication::sendEvent(&target, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &drop);
    }
};

TEST_F(NewListingSheetTest, withoutFoldersItOffersToChooseAndCannotCreateUntilOneIsPicked)
{
    const QString kitchen = shoot(QStringLiteral("Kitchen"));
    const QString drone = shoot(QStringLiteral("Drone"));
    auto open = sheet({});
    QSignalSpy created(open.get(), &NewListingSheet::created);
    EXPECT_EQ(open->folderButton()->text(), QStringLiteral("Choose Folder…"));
    EXPECT_EQ(open->nameField()->placeholderText(), QStringLiteral("Follows the address"));
    EXPECT_FALSE(open->createButton()->isEnabled());
    EXPECT_FALSE(open->skipButton()->isEnabled());
    // Return must not get round the disabled button: nothing is created, and the dialog does not
    // close either.
    QTest::keyClick(open->nameField(), Qt::Key_Return);
    EXPECT_TRUE(created.isEmpty());
    EXPECT_TRUE(open->isVisible());

    // The picker is replaced so that no system dialog opens. It returns Kitchen twice, and the
    // three paths must give two rows, in the order they were picked.
    open->setFolderPicker([&](QWidget*) { return QStringList{kitchen, drone, kitchen}; });
    QTest::mouseClick(open->folderButton(), Qt::LeftButton);
    EXPECT_EQ(folderNames(*open), (QStringList{QStringLiteral("Kitchen"), QStringLiteral("Drone")}));
    EXPECT_EQ(open->folderButton()->text(), QStringLiteral("Add Another Folder…"));
    // With folders present the placeholder also names the fallback, which is the first folder and
    // not the last one added.
    EXPECT_EQ(open->nameField()->placeholderText(), QStringLiteral("Follows the address (or Kitchen)"));
    EXPECT_TRUE(open->createButton()->isEnabled());

    // A folder name is shown as it is, never as markup.
    for (QLabel* label : open->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();

    // The buttons are looked up afresh for each name, because the first removal changes the list.
    for (const QString& name : {QStringLiteral("Kitchen"), QStringLiteral("Drone")})
        for (QToolButton* remove : open->findChildren<QToolButton*>())
            if (remove->accessibleName() == QStringLiteral("Remove ") + name)
                QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(folderNames(*open).isEmpty());
    EXPECT_EQ(open->folderButton()->text(), QStringLiteral("Choose Folder…"));
    EXPECT_FALSE(open->createButton()->isEnabled());
    // Taking a folder off the list must also give back the access the sheet held to it, while the
    // sheet is still open.
    EXPECT_EQ(SecurityScope::openAccessCount(kitchen), 0);
}

TEST_F(NewListingSheetTest, returnMakesOneListingOfAllFoldersWithWhatWasTyped)
{
    // This profile has a name of its own but no agent name. The picker goes by the agent name, so
    // it must show "Unnamed agent" and not "Front desk".
    AgentProfile unnamed = AgentProfile::make(QStringLiteral("Front desk"));
    unnamed.agentName.clear();
    AgentProfile dana = AgentProfile::make(QStringLiteral("Dana"));
    dana.agentName = QStringLiteral("Dana Ruiz");
    store->setAgentProfiles({unnamed, dana});
    auto open = sheet({shoot(QStringLiteral("Interiors"), 2), shoot(QStringLiteral("Drone"))});
    QSignalSpy created(open.get(), &NewListingSheet::created);
    QSignalSpy progressed(open.get(), &NewListingSheet::progressed);

    // Two profiles and the leading "None yet" entry make three, so a profile's index in the picker
    // is one more than in the store.
    ASSERT_EQ(open->agentPicker()->count(), 3);
    EXPECT_EQ(open->agentPicker()->itemText(0), QStringLiteral("None yet"));
    EXPECT_EQ(open->agentPicker()->itemText(1), QStringLiteral("Unnamed agent"));
    EXPECT_EQ(open->agentPicker()->itemText(2), QStringLiteral("Dana Ruiz"));
    open->agentPicker()->setCurrentIndex(2);
    // The blanks at both ends must be gone from the stored address. The listing's name was left
    // empty and so follows the part before the comma: "9 Pine Court".
    QTest::keyClicks(open->addressField(), QStringLiteral(" 9 Pine Court, Dover "));
    // Price and area are kept as the text that was typed, so "about 500k" must come through
    // without being turned into a number.
    QTest::keyClicks(fieldNamed(*open, QStringLiteral("Price")), QStringLiteral("about 500k"));
    QTest::keyClicks(fieldNamed(*open, QStringLiteral("Sq Ft")), QStringLiteral("3,120"));
    QTest::keyClick(open->nameField(), Qt::Key_Return);
    // The key press is handled before keyClick returns, so the import has already started here and
    // a second Return would find the button disabled.
    EXPECT_TRUE(open->isImporting());
    EXPECT_FALSE(open->createButton()->isEnabled()) << "one create at a time";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !created.isEmpty(); }, 5000));

    EXPECT_FALSE(open->isVisible());
    const auto reports = created[0][0].value<QList<ImportReport>>();
    // Two folders still give one report, since they go into one listing. Its numbers are sums: 2 +
    // 1 photos, and one skipped text file from each folder.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].photos, 3);
    EXPECT_EQ(reports[0].skipped, (QMap<QString, int>{{QStringLiteral("txt"), 2}}));
    ASSERT_EQ(store->projects().size(), 1);
    const Project& made = stored(*reports[0].projectID);
    EXPECT_EQ(made.name, QStringLiteral("9 Pine Court"));
    EXPECT_EQ(made.address, QStringLiteral("9 Pine Court, Dover"));
    EXPECT_EQ(made.price, QStringLiteral("about 500k"));
    EXPECT_EQ(made.sqft, QStringLiteral("3,120"));
    EXPECT_TRUE(made.beds.isEmpty());
    EXPECT_EQ(made.agentProfileID, dana.id);
    ASSERT_FALSE(progressed.isEmpty());
    // The five files are looked at, then the three media among them opened.
    EXPECT_EQ(progressed.last()[0].toInt(), 3) << "files done of total ends at the total";
    EXPECT_EQ(progressed.last()[1].toInt(), 3);
}

TEST_F(NewListingSheetTest, theImportNamesEachPassInItsOwnWordsAndItsCountNeverGoesBack)
{
    // More files looked at than opened, as when a shoot holds notes beside its photos.
    auto open = sheet({shoot(QStringLiteral("Interiors"), 4), shoot(QStringLiteral("Drone"), 2)});
    QSignalSpy created(open.get(), &NewListingSheet::created);
    // What the sheet showed at one progress signal. The label and the bar are read inside the
    // handler, because by the end of the import only their last state would be left.
    struct Shown {
        QString label;
        int done;
        int bar;
    };
    QList<Shown> shown;
    QObject::connect(open.get(), &NewListingSheet::progressed, open.get(), [&](int done, int) {
        shown.append({open->progressLabel()->text(), done, open->progressBar()->value()});
    });
    open->addressField()->pick(QStringLiteral("3 Elm Row"), QStringLiteral("Dover"));
    QTest::mouseClick(open->skipButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !created.isEmpty(); }, 5000));

    ASSERT_FALSE(shown.isEmpty());
    // The folders hold 4 + 2 photos and one text file each, so 8 files are looked at but 6 are
    // imported, and the second pass counts against 6.
    EXPECT_EQ(shown.last().label, QStringLiteral("Importing 6 of 6 files…"));
    EXPECT_EQ(shown.last().bar, open->progressBar()->maximum());
    bool opening = false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Shown& now = shown[i];
        const bool looks = now.label.startsWith(u"Looking");
        EXPECT_TRUE(looks || now.label.startsWith(u"Importing ")) << now.label.toStdString();
        EXPECT_FALSE(opening && looks) << "the first pass's words come back after the second began: "
                                       << now.label.toStdString();
        // Once a label of the second pass has been seen this stays true, so any later "Looking"
        // label fails the check above.
        opening = opening || !looks;
        if (i == 0)
            continue;
        const Shown& before = shown[i - 1];
        // The bar spans both passes and may not drop even where one gives way to the other.
        EXPECT_GE(now.bar, before.bar) << now.label.toStdString();
        // "Importing" is nine letters long, so equal beginnings mean the same pass. The count of
        // files starts again with the second pass and can only be compared within one.
        if (before.label.left(9) == now.label.left(9)) {
            EXPECT_GE(now.done, before.done) << before.label.toStdString() << " then " << now.label.toStdString();
        }
    }
    EXPECT_TRUE(opening) << "the opening pass is shown";
}

TEST_F(NewListingSheetTest, skipMakesTheListingFromTheFoldersAlone)
{
    auto open = sheet({shoot(QStringLiteral("Cottage"))});
    QSignalSpy created(open.get(), &NewListingSheet::created);
    // A picked address fills in the name field at once. That makes the check below stronger:
    // skipping must ignore a name that is already on show.
    open->addressField()->pick(QStringLiteral("12 Oak Lane"), QStringLiteral("Springfield, IL"));
    EXPECT_EQ(open->nameField()->text(), QStringLiteral("12 Oak Lane"));
    QTest::keyClicks(fieldNamed(*open, QStringLiteral("Beds")), QStringLiteral("4"));
    QTest::mouseClick(open->skipButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !created.isEmpty(); }, 5000));

    ASSERT_EQ(store->projects().size(), 1);
    // Without the form's values both the name and the address come from the folder, and the "4"
    // typed as beds is dropped.
    EXPECT_EQ(store->projects()[0].name, QStringLiteral("Cottage"));
    EXPECT_EQ(store->projects()[0].address, QStringLiteral("Cottage"));
    EXPECT_TRUE(store->projects()[0].beds.isEmpty());
}

TEST_F(NewListingSheetTest, escapeStopsARunningImportThenClosesAndNothingIsMade)
{
    const QString picked = shoot(QStringLiteral("Porch"));
    auto open = sheet({shoot(QStringLiteral("Yard"))});
    // One folder comes in through the constructor and one is added afterwards. The access count is
    // checked for the added one, which the sheet took on itself.
    open->addFolders(QStringList{picked});
    QSignalSpy created(open.get(), &NewListingSheet::created);
    QSignalSpy rejected(open.get(), &QDialog::rejected);

    QTest::keyClick(open->nameField(), Qt::Key_Return);
    ASSERT_TRUE(open->isImporting());
    QTest::keyClick(open.get(), Qt::Key_Escape);
    EXPECT_FALSE(open->isImporting());
    EXPECT_TRUE(open->isVisible()) << "the first Escape only stops the import";
    EXPECT_TRUE(open->createButton()->isEnabled());
    // The stopped import may still have work in flight. It is waited for first and what it left is
    // drained next, so a late result would show up in the store before the checks.
    Tasks::shared().waitForAll();
    StoreFixtures::drain();
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_TRUE(created.isEmpty());

    QTest::keyClick(open.get(), Qt::Key_Escape);
    EXPECT_FALSE(open->isVisible());
    EXPECT_EQ(rejected.size(), 1);
    EXPECT_EQ(SecurityScope::openAccessCount(picked), 0) << "a folder picked in the sheet is let go with it";
    EXPECT_TRUE(store->projects().isEmpty());
}

TEST_F(NewListingSheetTest, closingTheSheetDuringAnImportMakesNothingLater)
{
    auto open = sheet({shoot(QStringLiteral("Attic"))});
    open->create(true);
    open->done(QDialog::Rejected);
    // The sheet is destroyed before the background work is waited for, so anything that finishes
    // now has no sheet to return to and must not add a listing by itself.
    open.reset();
    Tasks::shared().waitForAll();
    StoreFixtures::drain();
    EXPECT_TRUE(store->projects().isEmpty());
}

TEST_F(NewListingSheetTest, foldersDroppedOnTheSheetJoinItsList)
{
    const QString basement = shoot(QStringLiteral("Basement"));
    const QString loose = root.writeFile(QStringLiteral("loose.jpg"), "x");
    auto open = sheet({shoot(QStringLiteral("Garage"))});
    // A loose file, a folder and a web address arrive in one drop. Only the folder may join, and
    // the other two must not cause the whole drop to be refused.
    dropOn(*open, {QUrl::fromLocalFile(loose), QUrl::fromLocalFile(basement), QUrl(QStringLiteral("https://example.com/"))});
    EXPECT_EQ(folderNames(*open), (QStringList{QStringLiteral("Garage"), QStringLiteral("Basement")}));
    // The draft owns access to the dropped folder alone; Garage was handed to the constructor and
    // is not in this list.
    EXPECT_EQ(open->draft().ownedScopes(), QStringList{basement});
}

TEST_F(NewListingSheetTest, looksAsItsReferencePicture)
{
    HolidayScope plain(std::nullopt);
    AppStyle::apply();
    AgentProfile dana = AgentProfile::make(QStringLiteral("Dana"));
    dana.agentName = QStringLiteral("Dana Ruiz");
    store->setAgentProfiles({dana});
    // Built by hand instead of through the helper, so that the fixed font is set before the sheet
    // is first shown. The "<b>" in the second folder's name must appear in the picture as plain
    // characters.
    auto open = std::make_unique<NewListingSheet>(*store, library->importer(),
                                                  QStringList{shoot(QStringLiteral("Interiors")), shoot(QStringLiteral("Drone <b>"))});
    open->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    open->show();
    open->addressField()->pick(QStringLiteral("12 Oak Lane"), QStringLiteral("Springfield, IL, United States"));
    open->agentPicker()->setCurrentIndex(1);
    EXPECT_TRUE(matchesScreenshot(open->grab().toImage(),
                                  TestFixtures::path(QStringLiteral("/../Features/screenshots/NewListingSheet.png"))));
}

}  // namespace
