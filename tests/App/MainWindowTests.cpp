/*
 * Starts the whole Application under a temporary root to check start-up, saving and quitting, then
 * tests MainWindow by itself over a store of two listings. The window tests act as a user would,
 * with tab clicks, keys, menu actions and posted commands, and read the result from the window's
 * section, its detail pages, the open editor and the store. Selection, undo history and commands
 * meet in the window, so many tests switch to the branding section and back to see what survives.
 * Two more compare a drawn window with stored pictures.
 */
#include "Features/Shell/AppStyle.h"
#include "App/Application.h"
#include "App/DemoTrimView.h"
#include "Platform/Tasks.h"
#include "Features/Shell/CommandBus.h"
#include "Features/Shell/EditorHost.h"
#include "App/MainDetail.h"
#include "App/MainSidebar.h"
#include "App/MainWindow.h"
#include "Features/AgentVeyla/AgentVeylaField.h"
#include "App/QuitCheck.h"
#include "Features/Shared/SaveFailureBanner.h"
#include "Platform/Files/AtomicFile.h"
#include "Services/Library/ListingImporter.h"
#include "Services/Library/ListingLibrary.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Features/FilmStrip/FilmStripView.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/Shared/MediaFolderWatch.h"
#include "Features/Shared/StoredListing.h"
#include "Store/ProjectStore.h"
#include "support/HolidayScope.h"
#include "support/ScreenshotMatch.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"
#include "support/TestFixtures.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "Features/Shell/UndoManager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

TEST(ApplicationTest, startsAMainWindowTitledQuintaraAndMakesTheStandardFolders)
{
    // The root has to exist before the Application starts, since the data folder is expected at
    // .local/share/Quintara beneath it.
    TempAppRoot root;
    Application application;
    application.start();
    ASSERT_NE(application.mainWindow(), nullptr);
    EXPECT_EQ(application.mainWindow()->windowTitle(), QStringLiteral("Quintara"));
    EXPECT_TRUE(application.mainWindow()->isVisible());
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("/.local/share/Quintara/RenderCache")).isDir());
    ASSERT_NE(application.store(), nullptr);
    EXPECT_EQ(application.store()->folder(), root.path() + QStringLiteral("/.local/share/Quintara"));
}

TEST(ApplicationTest, theTrimDemonstrationIsAllTheMainWindowShows)
{
    TempAppRoot root;
    LaunchOptions launch;
    launch.demoTrim = true;
    Application application;
    application.start(launch);
    ASSERT_NE(application.mainWindow(), nullptr);
    EXPECT_TRUE(application.mainWindow()->isVisible());
    EXPECT_NE(qobject_cast<DemoTrimView*>(application.mainWindow()->centralWidget()), nullptr);
    // The services are there for the settings and trim windows, as in every run.
    EXPECT_NE(application.store(), nullptr);
    EXPECT_NE(application.ledger(), nullptr);
    EXPECT_NE(application.coordinator(), nullptr);
    // On a first run the first-run sheet would open over the window: it does not.
    for (QWidget* shown : QApplication::topLevelWidgets())
        EXPECT_TRUE(!shown->isVisible() || shown == application.mainWindow())
            << shown->metaObject()->className() << " is open beside the demonstration";
    // Waits while application and root still exist; both are destroyed at the end of the test, the
    // application first.
    Tasks::shared().waitForAll();
}

TEST(ApplicationTest, quittingWritesWhatIsStillWaitingToBeSaved)
{
    TempAppRoot root;
    Application application;
    application.start();
    application.store()->setProjects({Project::make(QStringLiteral("Unsaved"), QStringLiteral("1 Quit Ln"))});
    const QString listings = application.store()->filePath(StoreFileKind::projects);
    // Removes any copy already written, so the text read back below can only come from a write
    // made after this line.
    QFile::remove(listings);
    // A quit requested before the event loop runs would be lost, so a zero timer asks for it from
    // inside exec.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QFile file(listings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("1 Quit Ln"));
}

TEST(ApplicationTest, editsTheDataFolderRefusesAreSaidAcrossTheWindowAndQuittingThenAsksFirst)
{
    TempAppRoot root;
    Application application;
    application.start();
    ProjectStore& store = *application.store();
    // The expected wording is taken from the system, so the check does not depend on the
    // platform's text for ENOSPC.
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    // While this holds a value, writes in the store's folder fail with ENOSPC. It sits in an
    // optional so that reset() can end the refusal in the middle of the test, when the folder is
    // to have room again.
    std::optional<AtomicFile::WriteRefusal> full{std::in_place, store.folder(), ENOSPC};

    const Project listing = Project::make(QStringLiteral("Elm"), QStringLiteral("1 Elm St"));
    store.setProjects({listing});
    const SaveFailureBanner* banner = application.mainWindow()->saveFailureBanner();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return banner->isVisible(); }));
    EXPECT_TRUE(banner->text().contains(QDir::toNativeSeparators(store.folder())) && banner->text().contains(reason))
        << banner->text().toStdString();

    // An add whose copies cannot be made names them with the reason.
    const auto alertTitled = [](const QString& title) -> QMessageBox* {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(shown); box && box->isVisible() && box->windowTitle() == title)
                return box;
        return nullptr;
    };
    // The Shoot folder lies outside the store's folder, so the source picture can be written and
    // it is the copy that fails.
    application.library()->importer().appendFiles(
        QStringList{MediaFixtures::writeJpeg(root.filePath(QStringLiteral("Shoot/deck.jpg")), {32, 24})}, listing.id);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return alertTitled(QStringLiteral("Media not copied")) != nullptr; }));
    EXPECT_TRUE(alertTitled(QStringLiteral("Media not copied"))->text().contains(QStringLiteral("deck.jpg: ") + reason));
    alertTitled(QStringLiteral("Media not copied"))->done(QMessageBox::Ok);

    // Quitting asks; Cancel stays. Once the folder has room the next quit saves without asking.
    int asked = 0;
    // The question is answered from a timer because timers also fire inside a dialog's nested
    // event loop, while the test itself is still waiting in exec.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = nullptr;
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QMessageBox*>(shown); found && found->isVisible() && found->text() == QuitCheck::unsavedText)
                box = found;
        if (!box)
            return;
        // Each tick that finds the box adds one, and the click on Cancel in the same tick closes
        // it, so the count equals the number of questions asked.
        ++asked;
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QuitCheck::cancelButton)
                button->click();
        // Queued rather than run here, so the cancelled quit can unwind first. The lambda then
        // frees the folder and quits again; that second quit finds nothing refused and shows no
        // box, which leaves asked at 1.
        QTimer::singleShot(0, qApp, [&] {
            EXPECT_TRUE(application.mainWindow()->isVisible()) << "Cancel keeps the program";
            full.reset();
            QCoreApplication::quit();
        });
    });
    poll.start(5);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(StoreFixtures::readFile(store.filePath(StoreFileKind::projects)).contains("1 Elm St"));
}

namespace {

// Holds a store with two listings, Lake House at index 0 and Maple Court at index 1, an order that
// tests below rely on. The members are built in the order they are declared, so root is ready when
// the store needs its defaults and path, and both projects exist by the time the constructor body
// stores them.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() { store.setProjects({lakeHouse, maple}); }

    void clickSection(MainWindow& window, AppSection section)
    {
        QTabBar* tabs = window.sidebar()->sectionSwitch();
        // The comparison gives the tab index: branding is true and so 1, listings is false and so
        // 0. A real click is sent to the tab bar, so the switch takes the same path as a user's.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(int(section == AppSection::branding)).center());
    }

    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    Project lakeHouse = Project::make(QStringLiteral("Lake House"), QStringLiteral("1 Shore Dr"));
    Project maple = Project::make(QStringLiteral("Maple Court"), QStringLiteral("9 Lakeview Rd"));
};

}  // namespace

TEST_F(MainWindowTest, eachSectionKeepsItsSelectionAcrossTheSwitch)
{
    const BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("Harbor Realty"));
    store.setBrokerageProfiles({brokerage});
    MainWindow window(store);
    window.show();
    EXPECT_EQ(window.section(), AppSection::listings);
    EXPECT_EQ(window.sidebar()->sectionSwitch()->tabText(0), QStringLiteral("Listings"));
    EXPECT_EQ(window.sidebar()->sectionSwitch()->tabText(1), QStringLiteral("Branding"));
    EXPECT_EQ(window.detail()->currentWidget(), window.detail()->referenceCanvasSlot());

    window.selectListing(maple.id);
    EXPECT_EQ(window.detail()->currentWidget(), window.detail()->editorHost());
    EXPECT_EQ(window.detail()->editorHost()->listingId(), maple.id);

    clickSection(window, AppSection::branding);
    EXPECT_EQ(window.section(), AppSection::branding);
    EXPECT_EQ(window.detail()->currentWidget(), window.detail()->nothingSelected());
    EXPECT_EQ(window.detail()->editorHost()->listingId(), std::nullopt) << "the section left takes its editor with it";
    window.selectProfile(brokerage.id);
    EXPECT_EQ(window.detail()->profileShown(), MainDetail::ProfileKind::brokerage);

    // No selection is made again from here on: the window has to bring back the maple listing, and
    // then the brokerage, from the tab clicks alone.
    clickSection(window, AppSection::listings);
    EXPECT_EQ(window.selectedListingId(), maple.id);
    EXPECT_EQ(window.detail()->editorHost()->listingId(), maple.id);
    clickSection(window, AppSection::branding);
    EXPECT_EQ(window.selectedProfileId(), brokerage.id);
    EXPECT_EQ(window.detail()->currentWidget(), window.detail()->profileEditorSlot());
}

// The open listing's grid and film strip follow their folders through the window's one watch.
TEST_F(MainWindowTest, theGridAndTheFilmStripShareTheWindowsOneFolderWatch)
{
    // Gives the stored maple listing one photo that exists on disk, so that it has a media folder
    // to follow.
    StoredListing(store, maple.id).set([&](Project& p) {
        p.photos.append(ProjectPhoto::make(MediaFixtures::writeJpeg(root.filePath(QStringLiteral("shoot/a.jpg")), {40, 30}),
                                           MediaKind::still));
    });
    MainWindow window(store);
    window.show();
    // The maple listing is opened twice with the other one between, so a watch left behind by a
    // closed editor, or one made by each view, would push the count above 1.
    for (const QUuid& id : {maple.id, lakeHouse.id, maple.id}) {
        window.selectListing(id);
        // The Cinema tab shows the cut's film strip over its footage room's grid.
        ASSERT_NE(window.editor(), nullptr);
        window.editor()->editState([](EditorState& state) { state.gridTab = GridTab::horizontal; });
        // Lets work queued by the tab change run before the window's children are looked up.
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.findChildren<FilmStripView*>().isEmpty());
        EXPECT_FALSE(window.findChildren<MediaGridView*>().isEmpty());
        EXPECT_EQ(window.findChildren<MediaFolderWatch*>().size(), 1);
    }
}

TEST_F(MainWindowTest, aProfileOpensTheEditorOfTheFirstListThatHoldsIt)
{
    BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("Harbor Realty"));
    AgentProfile agent = AgentProfile::make(QStringLiteral("Dana Reyes"));
    agent.id = brokerage.id;  // the same id in two lists: the brokerage list is looked in first
    const AgentProfile other = AgentProfile::make(QStringLiteral("Sam Ortiz"));
    store.setBrokerageProfiles({brokerage});
    store.setAgentProfiles({agent, other});
    EXPECT_EQ(MainDetail::profileKind(store, brokerage.id), MainDetail::ProfileKind::brokerage);
    EXPECT_EQ(MainDetail::profileKind(store, other.id), MainDetail::ProfileKind::agent);
    // An id found in no list and no id at all give the same empty answer.
    EXPECT_EQ(MainDetail::profileKind(store, QUuid::createUuid()), std::nullopt);
    EXPECT_EQ(MainDetail::profileKind(store, std::nullopt), std::nullopt);
}

TEST_F(MainWindowTest, removingTheOpenListingClosesItsEditorAndShowsTheCanvas)
{
    MainWindow window(store);
    window.show();
    window.selectListing(lakeHouse.id);
    EditorHost* host = window.detail()->editorHost();
    // The listing is removed by storing a list without it. Nothing is called on the window, which
    // must notice the change in the store by itself.
    store.setProjects({maple});
    EXPECT_EQ(host->listingId(), std::nullopt);
    EXPECT_EQ(window.detail()->currentWidget(), window.detail()->referenceCanvasSlot());
    // Stands for an edit that arrives after its listing has gone. It has to answer false and must
    // neither bring the listing back nor fall on the one that remains.
    EXPECT_FALSE(host->write(lakeHouse.id, [](Project& listing) { listing.name = QStringLiteral("Late"); }));
    EXPECT_EQ(store.projects().size(), 1);
    EXPECT_EQ(store.projects()[0].name, QStringLiteral("Maple Court"));
}

TEST_F(MainWindowTest, askAgentVeylaOpensTheOpenListingsAssistantByMenuAndF1AndIsOffOutsideOne)
{
    MainWindow window(store);
    window.show();
    // A window's shortcuts act only while it is the active window, so the F1 below depends on
    // this.
    QApplication::setActiveWindow(&window);
    QAction* ask = window.menuActions().askAgentVeyla;
    ASSERT_TRUE(ask);
    EXPECT_FALSE(ask->isEnabled());
    EXPECT_EQ(ask->toolTip(), QStringLiteral("Open a listing to ask Agent Veyla."));

    window.selectListing(maple.id);
    EXPECT_TRUE(ask->isEnabled());
    auto* field = window.detail()->editorHost()->findChild<AgentVeylaField*>();
    ASSERT_TRUE(field);
    QTest::keyClick(&window, Qt::Key_F1);
    ASSERT_TRUE(field->popover()) << "F1 opens the listing's assistant";
    field->popover()->close();
    // Closing may finish only after events have run. Without this wait the check after trigger()
    // could pass on the popover that F1 opened.
    QTRY_VERIFY_WITH_TIMEOUT(!field->popover(), 5000);
    ask->trigger();
    EXPECT_TRUE(field->popover());
    field->popover()->close();

    window.selectListing(std::nullopt);
    EXPECT_FALSE(ask->isEnabled());
}

TEST_F(MainWindowTest, opensTheListingNamedOnTheCommandLineWhenItFirstShows)
{
    // "LAKE" has to find Lake House by name; the other listing has it only in its address, 9
    // Lakeview Rd. The choice waits for the first show, so nothing is selected straight after
    // construction.
    MainWindow window(store, LaunchOptions::parse({QStringLiteral("--open-listing"), QStringLiteral("LAKE")}));
    EXPECT_EQ(window.selectedListingId(), std::nullopt);
    window.show();
    EXPECT_EQ(window.selectedListingId(), lakeHouse.id);
    EXPECT_EQ(window.section(), AppSection::listings);
    EXPECT_EQ(window.detail()->editorHost()->listingId(), lakeHouse.id);

    // "Shore" occurs only in an address, 1 Shore Dr, so no listing opens.
    MainWindow unmatched(store, LaunchOptions::parse({QStringLiteral("--open-listing"), QStringLiteral("Shore")}));
    unmatched.show();
    EXPECT_EQ(unmatched.selectedListingId(), std::nullopt);
}

TEST_F(MainWindowTest, showsTheRecoveryNoticeOnceAsPlainTextAndClosingItClearsTheStoresNotice)
{
    // The tags are there to be shown as typed: under Qt's automatic text format they would be
    // taken as markup and turned into bold type.
    const QString notice = QStringLiteral("<b>listings.json</b> could not be read and was set aside.");
    store.setDataRecoveryNotice(notice);
    MainWindow window(store);
    window.show();
    QMessageBox* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Listings recovered"));
    EXPECT_EQ(box->text(), notice);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    window.hide();
    window.show();
    EXPECT_EQ(window.findChildren<QMessageBox*>().size(), 1) << "one alert, however often the window shows";

    box->button(QMessageBox::Ok)->click();
    EXPECT_EQ(store.dataRecoveryNotice(), std::nullopt);
    // Runs pending deletions, so a closed box is no longer among the window's children and the
    // last lookup could find only a new alert.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.hide();
    window.show();
    EXPECT_EQ(window.findChild<QMessageBox*>(), nullptr);
}

TEST_F(MainWindowTest, escapingTheRecoveryNoticeClearsItToo)
{
    store.setDataRecoveryNotice(QStringLiteral("Listings were restored from the backup."));
    MainWindow window(store);
    window.show();
    QMessageBox* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(store.dataRecoveryNotice(), std::nullopt);
}

TEST_F(MainWindowTest, wantsOnboardingUntilItHasBeenCompletedOnce)
{
    // A missing setting and a stored false both leave onboarding wanted, and a stored true ends
    // it. Each check builds a new window, so no answer is carried over from the one before.
    EXPECT_TRUE(MainWindow(store).wantsOnboarding());
    root.defaults().setBool(QStringLiteral("hasCompletedOnboardingV2"), false);
    EXPECT_TRUE(MainWindow(store).wantsOnboarding());
    root.defaults().setBool(QStringLiteral("hasCompletedOnboardingV2"), true);
    EXPECT_FALSE(MainWindow(store).wantsOnboarding());
}

TEST_F(MainWindowTest, isDarkWithABlackSidebarOfBoundedWidth)
{
    AppStyle::apply();
    MainWindow window(store);
    window.resize(1280, 800);
    window.show();
    EXPECT_GE(window.minimumSize().width(), 1040);
    EXPECT_GE(window.minimumSize().height(), 660);
    MainSidebar* sidebar = window.sidebar();
    EXPECT_EQ(sidebar->minimumWidth(), 220);
    EXPECT_EQ(sidebar->maximumWidth(), 440);
    EXPECT_EQ(sidebar->width(), 280);
    const QImage shot = window.grab().toImage();
    // Samples the middle of the sidebar, 4 pixels above its bottom edge: at a width of 280 that is
    // x = 140. mapTo turns this into the window's coordinates, which are the ones the grabbed
    // picture uses.
    const QPoint inSidebar = sidebar->mapTo(&window, QPoint(sidebar->width() / 2, sidebar->height() - 4));
    EXPECT_EQ(shot.pixelColor(inSidebar), QColor(Qt::black));
    const QPoint inDetail = window.detail()->mapTo(&window, QPoint(40, 40));
    // Lightness runs from 0 to 255, so this asks for a dark shade without fixing the exact colour.
    EXPECT_LT(shot.pixelColor(inDetail).lightness(), 60);
}

TEST_F(MainWindowTest, aMenuShortcutPostsItsCommand)
{
    MainWindow window(store);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The spy has to listen before the key is sent, since it records only what is emitted after it
    // is made. Each entry is one signal's argument list, so posted[0][0] is the command's name and
    // posted[0][1] the tab it asks for.
    QSignalSpy posted(&CommandBus::shared(), &CommandBus::posted);
    QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0][0].toString(), CommandName::selectTab);
    EXPECT_EQ(posted[0][1].toString(), QStringLiteral("horizontal"));
}

// A listing command chosen while the branding section shows brings the listing's editor back
// and reaches it; the library's own commands bring the listings back for what they make.
TEST_F(MainWindowTest, aListingCommandFromTheBrandingSectionBringsTheListingsBackAndReachesTheEditor)
{
    MainWindow window(store);
    window.show();
    window.selectListing(maple.id);
    clickSection(window, AppSection::branding);
    ASSERT_EQ(window.editor(), nullptr);

    CommandBus::shared().post(CommandName::selectTab, QStringLiteral("vertical"));
    EXPECT_EQ(window.section(), AppSection::listings);
    // The section has already changed when post returns, but the command may reach the editor
    // later, so this part is waited for. The editor was null in the branding section, hence the
    // null test before its state is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.editor() && window.editor()->state().gridTab == GridTab::vertical; }))
        << "the editor brought back took the command";
    EXPECT_EQ(window.editor()->listingID(), maple.id);
    EXPECT_EQ(window.sidebar()->sectionSwitch()->currentIndex(), 0);

    clickSection(window, AppSection::branding);
    CommandBus::shared().post(CommandName::reopenArchive);
    EXPECT_EQ(window.section(), AppSection::listings);

    // With no listing selected there is nothing to act on, in either section.
    window.selectListing(std::nullopt);
    clickSection(window, AppSection::branding);
    CommandBus::shared().post(CommandName::renderCurrent);
    EXPECT_EQ(window.section(), AppSection::branding);
}

// The history holds listing edits: one undone or redone from the branding section is put back
// where the user can see it.
TEST_F(MainWindowTest, undoingOrRedoingFromTheBrandingSectionBringsTheListingsBackFirst)
{
    MainWindow window(store);
    window.show();
    window.selectListing(maple.id);
    auto* history = window.findChild<UndoManager*>();
    ASSERT_NE(history, nullptr);
    QList<AppSection> seen;
    // The step registers itself again whenever it runs, so undoing it leaves a redo and redoing it
    // leaves an undo. It notes the section first, which shows that the listings were back before
    // the step ran and not just afterwards. The type is spelled out because a lambda declared with
    // auto could not name itself in its own body.
    std::function<void()> step = [&] {
        seen.append(window.section());
        history->registerStep(QStringLiteral("Rename"), step);
    };
    history->registerStep(QStringLiteral("Rename"), step);

    clickSection(window, AppSection::branding);
    history->undoAction()->trigger();
    clickSection(window, AppSection::branding);
    history->redoAction()->trigger();
    EXPECT_EQ(seen, (QList<AppSection>{AppSection::listings, AppSection::listings}));
    ASSERT_NE(window.editor(), nullptr);
    EXPECT_EQ(window.editor()->listingID(), maple.id);

    // With nothing to put back the section stays.
    clickSection(window, AppSection::branding);
    // The redo above used up the one redo step and registered an undo in its place, so this
    // trigger has nothing to run.
    history->redoAction()->trigger();
    EXPECT_EQ(window.section(), AppSection::branding);
}

namespace {

// The window with a listing open, drawn and compared with its reference picture.
::testing::AssertionResult looksAsReference(ProjectStore& store, const QUuid& listing, const char* reference)
{
    AppStyle::apply();
    MainWindow window(store);
    // The layout follows the window's size, so the size is fixed before the window is shown and
    // drawn.
    window.resize(1100, 700);
    window.show();
    window.selectListing(listing);
    // The pictures are addressed relative to the fixtures folder, and cleanPath folds the "..", so
    // a path like a/../App becomes App.
    return matchesScreenshot(window.grab().toImage(),
                             QDir::cleanPath(TestFixtures::path(QStringLiteral("/../App/screenshots/")) +
                                             QString::fromLatin1(reference)));
}

}  // namespace

TEST_F(MainWindowTest, looksAsItsReferencePicture)
{
    // Pins the run to no holiday, so the calendar cannot change the picture. The scope lasts to
    // the end of the test and so covers the whole drawing.
    HolidayScope plain(std::nullopt);
    EXPECT_TRUE(looksAsReference(store, maple.id, "MainWindow.png"));
}

TEST_F(MainWindowTest, looksAsItsReferencePictureOnAHoliday)
{
    HolidayScope halloween(QStringLiteral("halloween"));
    EXPECT_TRUE(looksAsReference(store, maple.id, "MainWindowHalloween.png"));
}

TEST_F(MainWindowTest, theOpenListingsEditorTitlesTheWindowWithItsNameAsWritten)
{
    MainWindow window(store);
    window.show();
    window.selectListing(maple.id);
    ASSERT_NE(window.editor(), nullptr);
    EXPECT_EQ(window.editor()->listingID(), maple.id);
    QList<Project> renamed = store.projects();
    // Index 1 is Maple Court, by the order in which the fixture stores its listings.
    renamed[1].name = QStringLiteral("Maple [*] Court");
    store.setProjects(renamed);
    // Qt treats [*] in a window title as the place for its modified mark and leaves it out of an
    // unmodified window's title. The check therefore reads the title of the underlying QWindow, as
    // handed to the window system, where the three characters must still be present.
    EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("Maple [*] Court"));
    window.selectListing(std::nullopt);
    EXPECT_EQ(window.editor(), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quintara"));
}

TEST_F(MainWindowTest, keysTypedInAnotherWindowNeverReachTheEditor)
{
    MainWindow window(store);
    window.show();
    window.selectListing(maple.id);
    ASSERT_NE(window.editor(), nullptr);
    // Has no parent, so it is a top-level window of its own in the same program.
    QWidget trim;
    trim.setWindowTitle(QStringLiteral("Trim Clip"));
    trim.show();
    QApplication::setActiveWindow(&trim);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&trim));
    // Ctrl+3 asks for the horizontal tab, so a key that leaked through to the editor would move it
    // away from the common one.
    QTest::keyClick(&trim, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(window.editor()->state().gridTab, GridTab::common);

    // The same key in the main window does change the tab, which shows that the check above held
    // because of the window it was typed in and not because the key does nothing.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(window.editor()->state().gridTab, GridTab::horizontal);
}
