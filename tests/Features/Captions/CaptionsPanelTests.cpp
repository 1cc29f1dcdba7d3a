/*
 * Drives the captions panel through its widgets and public calls, then checks what reached the
 * project store, the undo history and the spend ledger. The fixture puts three stills on the
 * horizontal cut of one listing and opens an editor over it; a test then makes its panel with
 * panel(), or finds the one inside the shown editor. A suggestion runs asynchronously: the reply
 * is loaded into the fake model first, the request is started, and the event loop is turned until
 * the panel or the ledger shows that it has ended. Failed requests must leave both store and
 * ledger as they were.
 */
#include "Features/Captions/CaptionsPanel.h"

#include "Features/Captions/CaptionRowView.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeLanguageModel.h"
#include "support/AccessibleText.h"
#include "support/MediaFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// The store, the host, the listing, the editor, the undo history and the temporary root come from
// the base fixture. What is added here is the language model's side: a fake to answer, and a
// ledger to book on.
class CaptionsPanelTest : public EditorViewFixture {
protected:
    CaptionsPanelTest()
    {
        host.open(listing.id);
        host.write(listing.id, [&](Project& project) {
            for (int i = 0; i < 3; ++i)
                project.photos.append(ProjectPhoto::make(
                    MediaFixtures::writeJpeg(root.filePath(QStringLiteral("shot-%1.jpg").arg(i)), QSize(40, 30)), MediaKind::still));
            // The film is made from the ids of the photos just appended, so this has to follow the
            // loop. All three are on the horizontal cut, which gives the panel its three rows.
            project.setFilm(ProjectPhoto::ids(project.photos), RenderFormat::horizontal16x9);
        });
        open();
        editor->actions()->setLedger(&ledger);
    }

    // Either flag set to false stops a suggestion before a request is sent: keyed takes the test
    // key out of the connection, switchedOn turns the provider off. The connection is made when
    // the panel asks for it, not when the panel is built.
    std::unique_ptr<CaptionsPanel> panel(bool keyed = true, bool switchedOn = true)
    {
        CaptionsPanel::Provider provider{[this, keyed] { return fake.connection(keyed ? FakeLanguageModel::testKey : QString()); },
                                         [switchedOn] { return switchedOn; }};
        return std::make_unique<CaptionsPanel>(*editor, provider);
    }
    // Asks the store again on each call, so an expectation sees the latest write. The store must
    // hold a project, since first() may not be called on an empty list; the test that empties the
    // store therefore looks at projects() instead.
    const Project& stored() const { return store.projects().first(); }
    // Loads the reply for the next request. The titles are padded with a space on both sides on
    // purpose: index 2 is sent as " Room 2 " and is expected in the store as "Room 2".
    void answerCaptions(const QList<int>& indices)
    {
        QJsonArray captions;
        for (int i : indices)
            captions.append(QJsonObject{{"index", i}, {"title", QStringLiteral(" Room %1 ").arg(i)}, {"subtitle", ""}});
        fake.setMessageReply(FakeLanguageModel::answer(
            {QString::fromUtf8(QJsonDocument(QJsonObject{{"captions", captions}}).toJson(QJsonDocument::Compact))}));
    }
    static void waitFor(CaptionsPanel& shown)
    {
        // Turns the event loop for up to ten seconds. ASSERT leaves only this helper when the time
        // runs out, so the calling test is marked as failed but still runs its remaining lines.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isSuggesting(); }, 10000));
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Built from the clock, so the clock has to stay declared above it; root belongs to the base
    // class and already exists by then.
    SpendLedger ledger{root.defaults(), root.filePath(QStringLiteral("ledger")), clock};
    FakeLanguageModel fake;
};

TEST_F(CaptionsPanelTest, everyKeystrokeWritesTheShotsCaptionAndAnEmptyFieldStoresNone)
{
    const auto shown = panel();
    ASSERT_EQ(shown->rows().size(), 3);
    EXPECT_EQ(shown->rowsTitle()->text(), QStringLiteral("Per shot"));
    // With no caption on the cut there is nothing to clear. The first typed title enables the
    // button further down.
    EXPECT_FALSE(shown->clearAllButton()->isEnabled());
    QLineEdit* title = shown->rows()[1]->titleField();
    // Each row's fields say whose caption they hold.
    EXPECT_EQ(title->accessibleName(), QStringLiteral("Shot 2 title"));
    EXPECT_EQ(shown->rows()[2]->subtitleField()->accessibleName(), QStringLiteral("Shot 3 subtitle"));
    QTest::keyClicks(title, QStringLiteral("Den"));
    EXPECT_EQ(stored().photos[1].horizontalOverlayText, QStringLiteral("Den"));
    // The overlay texts are kept per orientation, and typing on the horizontal cut must leave the
    // same photo's vertical title unset.
    EXPECT_EQ(stored().photos[1].verticalOverlayText, std::nullopt);
    EXPECT_TRUE(shown->clearAllButton()->isEnabled());
    EXPECT_EQ(shown->rows()[1]->titleField(), title);  // the row was kept while typing
    title->selectAll();
    // One key empties the whole field. The store must then hold no title at all, not an empty one,
    // or the photo would still count as captioned.
    QTest::keyClick(title, Qt::Key_Backspace);
    EXPECT_EQ(stored().photos[1].horizontalOverlayText, std::nullopt);
}

// A screen reader or a test tool sets a field's whole text at once, with no key event.
TEST_F(CaptionsPanelTest, textSetThroughTheAccessibleInterfaceIsStoredAndAStoreChangeShownWritesNothing)
{
    const auto shown = panel();
    // The title ends in one visible emoji made of three code points joined by U+200D, which is
    // eight UTF-16 units, and the subtitle is in Arabic letters. A path that cut or rewrote the
    // text between field and store would show here.
    ASSERT_TRUE(AccessibleText::set(shown->rows()[0]->titleField(), QStringLiteral("Shot 4 \U0001F468\u200D\U0001F469\u200D\U0001F467")));
    AccessibleText::set(shown->rows()[1]->subtitleField(), QStringLiteral("\u0645\u0637\u0628\u062E"),
                        AccessibleText::Road::setValue);
    EXPECT_EQ(stored().photos[0].horizontalOverlayText, QStringLiteral("Shot 4 \U0001F468\u200D\U0001F469\u200D\U0001F467"));
    EXPECT_EQ(stored().photos[1].horizontalOverlaySubtitle, QStringLiteral("\u0645\u0637\u0628\u062E"));

    // What the panel shows of a change made elsewhere goes back into the store unchanged.
    int writes = 0;
    // The panel is the context object, so the connection ends with it. Counting starts after the
    // two field edits above, which leaves the outside write as the one change expected.
    QObject::connect(&store, &ProjectStore::listingChanged, shown.get(), [&] { ++writes; });
    host.write(listing.id, [](Project& project) { project.photos[2].horizontalOverlayText = QStringLiteral("Den"); });
    EXPECT_EQ(shown->rows()[2]->titleField()->text(), QStringLiteral("Den"));
    // One write is the outside change itself. If the row answered the new text by storing it
    // again, the count would be 2.
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(undo.canUndo());
}

// Reached by the keyboard, the caption style picker at the narrowest inspector leaves the panel
// where it is: nothing moves sideways or loses the start of its lines.
TEST_F(CaptionsPanelTest, theKeyboardNeverScrollsTheInspectorsPanelSideways)
{
    // Shots 3 to 11 join the three from the fixture, so the panel lists twelve rows. The film is
    // set again afterwards because it is made from the list of photo ids.
    host.write(listing.id, [&](Project& project) {
        for (int i = 3; i < 12; ++i)
            project.photos.append(ProjectPhoto::make(
                MediaFixtures::writeJpeg(root.filePath(QStringLiteral("shot-%1.jpg").arg(i)), QSize(40, 30)), MediaKind::still));
        project.setFilm(ProjectPhoto::ids(project.photos), RenderFormat::horizontal16x9);
        project.photos[0].horizontalOverlayText = QStringLiteral("Kitchen");
        // A hero pair's row says so above its fields.
        project.walkthroughMode = true;
        project.photos[0].pairedWithID = project.photos[1].id;
    });
    editor->editState([](EditorState& state) {
        state.selectGridTab(GridTab::horizontal);
        state.inspectorTab = InspectorTab::captions;
    });
    editor->show();
    // Keyboard focus and the isVisible() checks below need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    auto* column = editor->findChild<QWidget*>(QStringLiteral("inspectorColumn"));
    ASSERT_NE(column, nullptr);
    column->setFixedWidth(300);
    auto* scroll = editor->findChild<QScrollArea*>(QStringLiteral("inspectorPanel"));
    ASSERT_NE(scroll, nullptr);
    auto* captions = scroll->findChild<CaptionsPanel*>();
    ASSERT_NE(captions, nullptr);
    QCoreApplication::processEvents();
    ASSERT_FALSE(captions->rows().isEmpty());
    QLineEdit* first = captions->rows()[0]->titleField();
    first->setFocus();
    QWidget* reached = first;
    // Steps the focus backwards from the first title until a combo box has it, at most six times,
    // so the test does not depend on the exact number of controls in between.
    for (int i = 0; i < 6 && !qobject_cast<QComboBox*>(reached); ++i) {
        QTest::keyClick(reached, Qt::Key_Backtab);
        QCoreApplication::processEvents();
        // Read again after each key, because the next Backtab has to go to the widget that now
        // holds the focus.
        reached = QApplication::focusWidget();
    }
    ASSERT_NE(qobject_cast<QComboBox*>(reached), nullptr);
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    // A panel pushed 12 pixels to the left would map to x = -12 and hide the start of its lines,
    // even if the scroll bar reported 0.
    EXPECT_GE(scroll->widget()->mapTo(scroll->viewport(), QPoint(0, 0)).x(), 0);
    // Every line of the panel starts inside it.
    for (QWidget* shownWidget : captions->findChildren<QWidget*>())
        if (shownWidget->isVisible())
            EXPECT_LE(shownWidget->mapTo(scroll->viewport(), QPoint(shownWidget->width(), 0)).x(),
                      scroll->viewport()->width() + 1)
                << shownWidget->metaObject()->className() << " " << shownWidget->accessibleName().toStdString();
}

// Photo 0 has a title for both orientations. Swapping it with photo 2 and then clearing touch the
// horizontal titles alone, so "Reel" stays on photo 0 throughout.
TEST_F(CaptionsPanelTest, clearAllAndSwapChangeTheCutsCaptions)
{
    host.write(listing.id, [](Project& project) {
        project.photos[0].horizontalOverlayText = QStringLiteral("Kitchen");
        project.photos[0].verticalOverlayText = QStringLiteral("Reel");
    });
    const auto shown = panel();
    shown->swapCaptions(stored().photos[0].id, stored().photos[2].id);
    EXPECT_EQ(stored().photos[2].horizontalOverlayText, QStringLiteral("Kitchen"));
    EXPECT_EQ(shown->rows()[2]->titleField()->text(), QStringLiteral("Kitchen"));
    shown->clearAll();
    EXPECT_EQ(stored().photos[2].horizontalOverlayText, std::nullopt);
    EXPECT_EQ(stored().photos[0].verticalOverlayText, QStringLiteral("Reel"));
    EXPECT_EQ(shown->status()->text(), QStringLiteral("Cleared all captions on this cut."));
    EXPECT_FALSE(shown->statusIsError());
}

// Clearing every caption asks first with the keyboard on Cancel, and is one step of the
// window's history either way it is reached.
TEST_F(CaptionsPanelTest, clearAllAsksWithCancelFirstAndIsUndone)
{
    host.write(listing.id, [](Project& project) {
        project.photos[0].horizontalOverlayText = QStringLiteral("Kitchen");
        project.photos[1].horizontalOverlayText = QStringLiteral("Den");
    });
    const auto shown = panel();
    shown->show();
    // The click returns while the question is still open, which lets the test find the box among
    // the panel's children and send it a key.
    shown->clearAllButton()->click();
    auto* box = shown->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->buttonRole(box->defaultButton()), QMessageBox::RejectRole);
    // Return and Escape lead to the same button, so neither key can clear the captions by
    // accident.
    EXPECT_EQ(box->escapeButton(), box->defaultButton());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(stored().photos[0].horizontalOverlayText, QStringLiteral("Kitchen")) << "Return kept the captions";
    EXPECT_FALSE(undo.canUndo());

    shown->clearAllButton()->setFocus();
    // Called directly, this clears without asking; the question belongs to the button's click.
    shown->clearAll();
    EXPECT_EQ(stored().photos[1].horizontalOverlayText, std::nullopt);
    // QLineEdit has an undo of its own and would take Ctrl+Z for itself, so the focus must not
    // land in a caption field after the clearing.
    EXPECT_EQ(qobject_cast<QLineEdit*>(shown->focusWidget()), nullptr) << "Ctrl+Z reaches the window's history";
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Clear All Captions"));
    // A single undo brings back both titles, so the clearing was stored as one step and not as one
    // per shot.
    undo.undo();
    EXPECT_EQ(stored().photos[0].horizontalOverlayText, QStringLiteral("Kitchen"));
    EXPECT_EQ(stored().photos[1].horizontalOverlayText, QStringLiteral("Den"));
    EXPECT_EQ(shown->rows()[1]->titleField()->text(), QStringLiteral("Den"));
    undo.redo();
    EXPECT_EQ(stored().photos[0].horizontalOverlayText, std::nullopt);
}

// An answer with no captions is still a success: it reports 0 and is booked like the other, as the
// request was answered.
TEST_F(CaptionsPanelTest, anAnsweredSuggestionLandsOnTheCutAndBooksOneEstimate)
{
    const struct {
        QList<int> indices;
        const char* status;
    } cases[] = {{{0, 2}, "Wrote 2 captions onto this cut."}, {{}, "Wrote 0 captions onto this cut."}};
    int booked = 0;
    for (const auto& c : cases) {
        answerCaptions(c.indices);
        const auto shown = panel();
        shown->suggestButton()->click();
        // Checked before the event loop turns again: the panel is busy as soon as the click
        // returns, and its button is disabled against a second request.
        EXPECT_TRUE(shown->isSuggesting());
        EXPECT_FALSE(shown->suggestButton()->isEnabled());
        waitFor(*shown);
        EXPECT_EQ(shown->status()->text(), QString::fromUtf8(c.status));
        EXPECT_FALSE(shown->statusIsError());
        // The ledger is shared by both cases, so the expected size grows from 1 to 2. The macro
        // evaluates its arguments once, which makes the increment inside it count once per case.
        ASSERT_EQ(ledger.entries().size(), ++booked);
        const SpendEntry& entry = ledger.entries().last();
        EXPECT_EQ(entry.detail, QStringLiteral("Captions"));
        EXPECT_DOUBLE_EQ(entry.amountUSD, 0.15);
        EXPECT_TRUE(entry.isEstimate);
        EXPECT_EQ(entry.projectID, listing.id);
    }
    // Written by the first case and still there after the second, so an empty answer does not wipe
    // the captions the cut already has.
    EXPECT_EQ(stored().photos[2].horizontalOverlayText, QStringLiteral("Room 2"));
}

// The first two cases reach the model and fail there, the last two are stopped before a request is
// sent. In all four the stored project stays equal to its copy and nothing is booked.
TEST_F(CaptionsPanelTest, aFailedOrUnkeyedSuggestionShowsItsErrorAndChangesNothing)
{
    const struct {
        const char* name;
        FakeHttpServer::Reply reply;
        bool keyed;
        bool switchedOn;
        int requests;
        // Left unset where the wording comes from the provider; such a case accepts any error text
        // that is not empty.
        QString status;
    } cases[] = {
        {"refused", FakeLanguageModel::error(401, QStringLiteral("invalid x-api-key"), QStringLiteral("authentication_error")),
         true, true, 1, QString()},
        {"truncated", FakeLanguageModel::answer({QStringLiteral("{\"captions\":[")}, QStringLiteral("max_tokens")), true, true, 1,
         ClaudeError::of(ClaudeError::Kind::truncated).description()},
        {"no key", FakeLanguageModel::answer({QStringLiteral("{}")}), false, true, 0,
         QStringLiteral("Add an Anthropic API key in Settings to describe photos.")},
        {"provider off", FakeLanguageModel::answer({QStringLiteral("{}")}), true, false, 0,
         QStringLiteral("Add an Anthropic API key in Settings to describe photos.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Project before = stored();
        // One fake serves all the cases and its count keeps growing, so the requests of a case are
        // the difference from here.
        const int sent = fake.messageCount();
        fake.setMessageReply(c.reply);
        const auto shown = panel(c.keyed, c.switchedOn);
        shown->suggest();
        waitFor(*shown);
        EXPECT_TRUE(shown->statusIsError());
        EXPECT_FALSE(shown->status()->text().isEmpty());
        if (!c.status.isEmpty()) {
            EXPECT_EQ(shown->status()->text(), c.status);
        }
        EXPECT_EQ(fake.messageCount() - sent, c.requests);
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(ledger.entries().isEmpty());
    }
}

TEST_F(CaptionsPanelTest, aLateReplyForAGoneListingIsBookedAndWritesNothing)
{
    answerCaptions({0});
    auto shown = panel();
    shown->suggest();
    // The panel was built on a reference to the editor, so it goes first. No event loop has turned
    // since the request began, so the reply can only arrive once panel, editor and listing are
    // gone.
    shown.reset();
    editor.reset();
    store.setProjects({});
    // With the panel gone there is no isSuggesting() to wait on. The booking is the sign that the
    // reply was handled, and it must not depend on the panel being alive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ledger.entries().isEmpty(); }, 10000));
    EXPECT_TRUE(store.projects().isEmpty());
}

}  // namespace
