/*
 * Checks the listings sidebar against the store behind it: rows are read from the widgets, changes
 * are made by writing to the store or by sending mouse and drag events, and the two are then
 * compared. Selection goes both ways, but only a choice made in the list is announced. The import
 * alert follows the view's message and is deleted some time after it closes, so its tests run
 * deferred deletions by hand where they need it gone. The last tests compare a picture and post
 * menu commands on the shared command bus.
 */
#include "Features/Shell/AppCommands.h"
#include "Features/Shell/CommandBus.h"
#include "Features/CameraCard/CardImportFlow.h"
#include "Features/ProjectLibrary/LibraryGlyph.h"
#include "Features/ProjectLibrary/LibraryIntake.h"
#include "Features/ProjectLibrary/ListingListModel.h"
#include "Features/ProjectLibrary/ListingRow.h"
#include "Features/ProjectLibrary/NewListingSheet.h"
#include "Features/Shared/ActivitySpinner.h"
#include "support/HolidayScope.h"
#include "support/LibraryViewFixture.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

class ProjectLibraryViewTest : public LibraryViewFixture {
protected:
    // The names as the rows show them. Tests compare these with the store's order to see that the
    // list has followed it.
    QStringList rowNames() const
    {
        QStringList out;
        for (int i = 0; i < list().count(); ++i)
            out.append(list().rowAt(i)->nameText());
        return out;
    }
    // Gives one listing the stated numbers of made-up stills and videos, replacing what it had.
    // The change is made on a copy of the list and written back whole, which is how the view comes
    // to hear of it.
    void setMedia(const QUuid& id, int stills, int videos)
    {
        QList<Project> projects = store->projects();
        for (Project& project : projects) {
            if (project.id != id)
                continue;
            project.photos.clear();
            for (int i = 0; i < stills; ++i)
                project.photos.append(ProjectPhoto::make(QStringLiteral("/m/s%1.jpg").arg(i), MediaKind::still));
            for (int i = 0; i < videos; ++i)
                project.photos.append(ProjectPhoto::make(QStringLiteral("/m/v%1.mov").arg(i), MediaKind::video));
        }
        store->setProjects(projects);
    }
    // Asks the list's own model for the drag data, so a test drags just what the list would. The
    // model hands over a new object, and the caller owns it.
    std::unique_ptr<QMimeData> ownRow(int row) const
    {
        return std::unique_ptr<QMimeData>(list().model()->mimeData({list().model()->index(row, 0)}));
    }
};

}  // namespace

TEST_F(ProjectLibraryViewTest, rowsFollowTheStoreInItsOrderWithTheirMediaLines)
{
    EXPECT_EQ(rowNames(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(list().rowAt(0)->detailText(), QStringLiteral("Empty"));
    setMedia(b.id, 2, 0);
    // Takes b from the store because the fixture's own copy was made before the photos were added;
    // passing that one would empty the listing again.
    store->setProjects({c, stored(b.id), a});
    EXPECT_EQ(rowNames(), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(list().rowOf(b.id)->detailText(), QStringLiteral("2 photos"));
    EXPECT_EQ(list().rowOf(b.id)->help(), QStringLiteral("Photos"));
}

TEST_F(ProjectLibraryViewTest, aBusyListingSaysSoWithASpinnerAndKeepsItsPicture)
{
    setMedia(b.id, 0, 1);
    store->setCopyingProjectIDs({b.id});
    // The trailing edge of a row as it is painted now.
    const auto trailingEdge = [&](const QUuid& id) {
        // Cuts out the strip 30 pixels wide at the right end of the row. Neither compared row is
        // selected, so the strips should differ only by what is drawn for the busy state.
        const QRect area = list().rowRect(list().listings()->rowOf(id));
        return list().viewport()->grab().toImage().copy(QRect(area.right() - 30, area.top(), 30, area.height()));
    };
    const auto row = list().rowOf(b.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->detailText(), QStringLiteral("Copying to library…"));
    EXPECT_TRUE(row->isBusy());
    EXPECT_NE(trailingEdge(b.id), trailingEdge(a.id)) << "a spinner at the trailing edge";
    // Copying replaces the words of the row but not its icon, which still tells that the listing
    // holds a video.
    EXPECT_EQ(row->summary().icon, LibraryGlyph::Kind::video);
    EXPECT_FALSE(list().rowOf(a.id)->isBusy());

    store->setCopyingProjectIDs({});
    EXPECT_EQ(list().rowOf(b.id)->detailText(), QStringLiteral("1 video"));
    EXPECT_FALSE(list().rowOf(b.id)->isBusy());
    // Equal strips once copying ends show that the spinner has been painted away, not just that
    // the flag was cleared.
    EXPECT_EQ(trailingEdge(b.id), trailingEdge(a.id));
}

TEST_F(ProjectLibraryViewTest, anEmptyStoreShowsThePlaceholderUnderTheHeader)
{
    // The store starts with three listings, so the placeholder has to be hidden before the list is
    // emptied.
    EXPECT_FALSE(list().placeholder()->isVisible());
    store->setProjects({});
    EXPECT_TRUE(list().placeholder()->isVisible());
    QStringList texts;
    for (QLabel* label : list().placeholder()->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("No Listings Yet")));
    EXPECT_TRUE(texts.contains(ListingList::placeholderText()));
    EXPECT_EQ(ListingList::placeholderText(),
              QStringLiteral("Drop a folder of photos or clips here — or Ctrl+N to pick one, Ctrl+Shift+O to reopen an "
                             "archived listing."));
    // The button must stay within reach when there are no rows, and it needs an accessible name
    // for screen readers.
    EXPECT_TRUE(view->newListingButton()->isVisible());
    EXPECT_FALSE(view->newListingButton()->accessibleName().isEmpty());

    store->setProjects({a});
    EXPECT_FALSE(list().placeholder()->isVisible());
}

TEST_F(ProjectLibraryViewTest, clickingARowPicksItsListingForTheWindow)
{
    QSignalSpy picked(view.get(), &ProjectLibraryView::selectionChanged);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, rowPoint(1));
    ASSERT_EQ(picked.size(), 1);
    // The signal carries an optional id, so the value is compared as an optional too.
    EXPECT_EQ(picked[0][0].value<std::optional<QUuid>>(), std::optional(b.id));
    EXPECT_EQ(view->selectedListing(), std::optional(b.id));

    // Setting the selection from outside moves the current row but sends no signal. If it did, the
    // window and the sidebar would keep answering each other.
    view->setSelectedListing(c.id);
    EXPECT_EQ(picked.size(), 1) << "the window's own change is not announced back";
    EXPECT_EQ(list().currentRow(), 2);
}

TEST_F(ProjectLibraryViewTest, draggingTheSelectedRowMovesTheListingAndKeepsItSelected)
{
    view->setSelectedListing(a.id);
    QSignalSpy picked(view.get(), &ProjectLibraryView::selectionChanged);

    // Row 0 is let go in the lower part of row 2, at 0.75, and so lands after it: A, B, C becomes
    // B, C, A. The upper part, at 0.25 further down, means before the row and brings A back to the
    // front.
    drag(ownRow(0).get(), rowPoint(2, 0.75));
    EXPECT_EQ(names(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(rowNames(), names());
    // The selection is tied to the listing's id and not to its position, so the current row
    // changes from 0 to 2 while the selected listing stays the same.
    EXPECT_EQ(view->selectedListing(), std::optional(a.id));
    EXPECT_EQ(list().currentRow(), 2);

    list().setCurrentRow(2);
    drag(ownRow(2).get(), rowPoint(0, 0.25));
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(list().currentRow(), 0);
    EXPECT_EQ(view->selectedListing(), std::optional(a.id));
    EXPECT_TRUE(picked.isEmpty()) << "reordering never changes the selection";
}

TEST_F(ProjectLibraryViewTest, filesDraggedOverTheListMarkItAndOnlyLocalOnesAreHandedOn)
{
    QSignalSpy dropped(&list(), &ListingList::urlsDropped);
    const QUrl local = QUrl::fromLocalFile(root.filePath(QStringLiteral("shots/one.jpg")));
    // Makes a new object for each drag, holding one local file and one web address. Whoever calls
    // it takes ownership.
    auto files = [&] {
        auto* data = new QMimeData;
        data->setUrls({local, QUrl(QStringLiteral("https://example.com/two.jpg"))});
        return data;
    };
    std::unique_ptr<QMimeData> leaving(files());
    // This drag ends without a drop, and the mark must be gone afterwards. The enter and leave
    // events are then sent one at a time to catch the mark while it is on.
    drag(leaving.get(), rowPoint(0), false);
    EXPECT_FALSE(list().isDropTargeted());
    QDragEnterEvent enter(rowPoint(0), Qt::CopyAction, leaving.get(), Qt::LeftButton, {});
    // Item views take drag events on their viewport, so the events go there and not to the list
    // itself.
    QApplication::sendEvent(list().viewport(), &enter);
    EXPECT_TRUE(list().isDropTargeted());
    EXPECT_TRUE(enter.isAccepted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(list().viewport(), &leave);
    EXPECT_FALSE(list().isDropTargeted());
    EXPECT_TRUE(dropped.isEmpty());

    std::unique_ptr<QMimeData> dropping(files());
    drag(dropping.get(), rowPoint(1));
    EXPECT_FALSE(list().isDropTargeted());
    ASSERT_EQ(dropped.size(), 1);
    // The web address is filtered out while the local file beside it is still passed on.
    EXPECT_EQ(dropped[0][0].value<QList<QUrl>>(), QList<QUrl>{local});
    // Files from outside must not be taken for a row being moved.
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
}

TEST_F(ProjectLibraryViewTest, theImportAlertShowsOneSentenceAsPlainTextUntilDismissed)
{
    // The markup is there on purpose: file names can end up in this sentence, and the tags must be
    // shown as typed.
    view->showMessage(QStringLiteral("<b>Skipped</b> 1: 1 .txt."));
    QMessageBox* alert = view->messageAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Import"));
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_EQ(alert->text(), QStringLiteral("<b>Skipped</b> 1: 1 .txt."));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons()[0]->text(), QStringLiteral("OK"));

    view->showMessage(QStringLiteral("Added 2 items."));
    EXPECT_EQ(view->messageAlert(), alert) << "one alert, its text replaced";
    EXPECT_EQ(alert->text(), QStringLiteral("Added 2 items."));
    alert->buttons()[0]->click();
    // The message is cleared as soon as the button is clicked, but the box itself goes later. The
    // next two lines run that pending deletion, after which the view must no longer hold a pointer
    // to it.
    EXPECT_EQ(view->importMessage(), std::nullopt);
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->messageAlert(), nullptr);
}

TEST_F(ProjectLibraryViewTest, aSentenceRightAfterTheAlertClosedOpensANewAlert)
{
    view->showMessage(QStringLiteral("Added 2 items."));
    QMessageBox* first = view->messageAlert();
    ASSERT_NE(first, nullptr);
    first->buttons()[0]->click();
    // Before the closed box is deleted.
    view->showMessage(QStringLiteral("Added 3 items."));
    QMessageBox* second = view->messageAlert();
    ASSERT_NE(second, nullptr);
    // The first box has not been deleted yet, so its address cannot have been used again and two
    // different pointers really mean two boxes.
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->text(), QStringLiteral("Added 3 items."));
    EXPECT_EQ(view->importMessage(), QStringLiteral("Added 3 items."));
}

TEST_F(ProjectLibraryViewTest, aReopenedListingIsOfferedForRenderingOnce)
{
    // The reopened listing is set before the message is shown, since the alert picks its buttons
    // by it.
    view->setJustOpenedListing(a.id);
    view->showMessage(QStringLiteral("Reopened \u201CA\u201D."));
    QMessageBox* alert = view->messageAlert();
    ASSERT_NE(alert, nullptr);
    QStringList buttons;
    for (QAbstractButton* button : alert->buttons())
        buttons.append(button->text());
    // Sorted because the order of a message box's buttons depends on the platform.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Later", "Render Now"}));

    QSignalSpy posted(&CommandBus::shared(), &CommandBus::posted);
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == QStringLiteral("Render Now"))
            button->click();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0][0].toString(), CommandName::openRenderSheet);
    EXPECT_EQ(posted[0][1].toUuid(), a.id);
    // Taking the offer uses it up. Without this the next, unrelated message would offer to render
    // the same listing again, which the end of this test rules out.
    EXPECT_EQ(view->justOpenedListing(), std::nullopt);
    EXPECT_EQ(view->importMessage(), std::nullopt);

    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    view->showMessage(QStringLiteral("Added 2 items."));
    ASSERT_NE(view->messageAlert(), nullptr);
    ASSERT_EQ(view->messageAlert()->buttons().size(), 1);
    EXPECT_EQ(view->messageAlert()->buttons()[0]->text(), QStringLiteral("OK"));
}

TEST_F(ProjectLibraryViewTest, looksAsItsReferencePicture)
{
    HolidayScope plain(std::nullopt);
    // The view is made anew so that it is built inside the holiday scope set above and not before
    // it.
    makeView();
    setMedia(a.id, 3, 0);
    // The three listings cover photos only, photos with a video, and nothing at all, so the
    // picture holds three kinds of media line.
    setMedia(b.id, 2, 1);
    view->setSelectedListing(b.id);
    QTest::qWait(0);
    EXPECT_TRUE(matchesScreenshot(widgetShot(*view, Qt::black),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/ListingsSidebar.png")))));
}

TEST_F(ProjectLibraryViewTest, theMenuCommandsOpenTheNewListingSheetAndTheCardImport)
{
    CommandBus::shared().post(CommandName::newListing);
    ASSERT_TRUE(view->intake()->sheet());
    EXPECT_TRUE(view->intake()->sheet()->isVisible());
    // Closes the sheet before the next command is posted, so the card import starts with no other
    // dialog open.
    view->intake()->sheet()->reject();

    QStringList asked;
    // Reports no mounted volumes, which sends the import to the folder picker. The picker notes
    // the message it was given and returns nothing, as if cancelled, so the test ends there.
    cardImport->setVolumes([] { return QList<MountedVolume>(); });
    cardImport->setFolderPicker([&](const QString&, const QString& message) {
        asked.append(message);
        return std::optional<QString>();
    });
    CommandBus::shared().post(CommandName::importCard);
    EXPECT_EQ(asked, QStringList{QStringLiteral("No card detected — pick your camera card or any folder of clips.")});
}
