/*
 * Checks the Prepare section of the factory panel from counting, through a run and its
 * cancellation, to the line with the result. PrepareAll is given a fake promoter whose two steps
 * can each be held behind a gate, which lets a test look at the panel in the middle of a count or
 * a run. The panel follows the editor state, so some tests write progress or a result straight
 * into that state. A test adds its media first, then calls make, then waits for the count to
 * settle.
 */
#include "Features/ProjectEditor/FactoryPanel.h"

#include "EditorViewFixture.h"
#include "Features/ProjectEditor/PrepareAll.h"
#include "Features/Shell/AppStyle.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <future>

namespace {

// The Prepare section over a listing of two stills in the Cinema cut, counted by a fake that
// answers a fixed tally once its gate opens, and run by one that waits for the test.
class FactoryPrepareTest : public EditorViewFixture {
protected:
    // The locale is fixed because the tests compare formatted prices and a picture, which must not
    // vary with the machine. The style is applied before a widget is made.
    FactoryPrepareTest()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AppStyle::apply();
    }
    ~FactoryPrepareTest() override { QLocale::setDefault(m_locale); }

    // A gate left out is a future without shared state, so valid() is false and that step finishes
    // at once. Gates are shared futures because the fakes keep copies of them.
    void make(std::shared_future<void> countGate = {}, std::shared_future<void> runGate = {})
    {
        open();
        PrepareAll::Promoter fake;
        // The wait must happen off the test's thread: make has to return while the gate is still
        // closed so that the test can open it. The plan is ignored and the tally is the same for
        // any listing.
        fake.count = [this, countGate](const ClipPromoter::ConformPlan&, const QString&) {
            if (countGate.valid())
                countGate.wait();
            return tally;
        };
        fake.prepare = [runGate](const ClipPromoter::ConformPlan&, const ClipPromoter::BakeProgress&, std::stop_token stop) {
            ClipPromoter::PreparedConform prepared;
            // Looks at the gate every 2 ms and at the stop token in between, so the run ends
            // either when the test opens the gate or when it is cancelled. A plain wait would
            // never notice the stop.
            while (runGate.valid() && runGate.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
                if (stop.stop_requested()) {
                    prepared.cancelled = true;
                    break;
                }
            return prepared;
        };
        // Put in place before the panel is built, since the panel starts its count on being shown.
        // The pointer is not kept; the tests reach the object through PrepareAll::of.
        new PrepareAll(*editor, std::move(fake));
        panel = std::make_unique<FactoryPanel>(*editor);
        panel->resize(340, 620);
        panel->show();
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (label->isVisibleTo(panel.get()))
                texts.append(label->text());
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            if (button->isVisibleTo(panel.get()))
                texts.append(button->text());
        return texts;
    }
    // Null when the panel has no button of that object name.
    QPushButton* button(const char* objectName) const
    {
        return panel->findChild<QPushButton*>(QString::fromLatin1(objectName));
    }
    // Runs the event loop while it waits, so a count that finishes elsewhere can report back. It
    // gives up after five seconds.
    void settleCount() { ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->state().tallyLoading; }, 5000)); }

    // Two shots to bake and one from cache make 3 ready now, and one is waiting. The price is 3 *
    // 0.084 = 0.252, shown as $0.25.
    PrepareTally tally{2, 1, 1, 3 * 0.084};
    std::unique_ptr<FactoryPanel> panel;

private:
    // Takes the default locale before the constructor's body replaces it, so the destructor can
    // put it back for the tests that follow.
    QLocale m_locale;
};

}  // namespace

TEST_F(FactoryPrepareTest, theSectionCountsOnShowingThenShowsTheTallyRowsAndPrice)
{
    addMedia(MediaKind::still, true);
    addMedia(MediaKind::still, true);
    std::promise<void> release;
    // The count is held here, which keeps the panel in its counting state for the next three
    // checks.
    make(release.get_future().share());
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Counting the cut\u2026")));
    EXPECT_EQ(button("prepareAllButton")->text(), QStringLiteral("Prepare All\u2026"));
    EXPECT_TRUE(button("prepareAllButton")->isEnabled()) << "enabled before the first count";
    release.set_value();
    settleCount();

    const QStringList texts = shownTexts();
    EXPECT_FALSE(texts.contains(QStringLiteral("Counting the cut\u2026")));
    for (const char* text : {"Studio shots bake locally", "2 \u00B7 free", "AI clips come in from cache",
                             "1 \u00B7 already paid", "AI shots not generated yet", "1 \u00B7 waiting",
                             "Prepare All \u2014 3 ready now \u00B7 $0", "Fabricate the 1 waiting shot \u2248 $0.25"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    QPushButton* fabricate = button("fabricateWaiting");
    ASSERT_TRUE(fabricate);
    EXPECT_FALSE(fabricate->isEnabled()) << "no clip setup sheet in this editor";
    EXPECT_FALSE(fabricate->toolTip().isEmpty());
}

TEST_F(FactoryPrepareTest, aRunShowsItsProgressAndCanBeStopped)
{
    addMedia(MediaKind::still, true);
    std::promise<void> release;
    // Just the run is held. The count passes at once, and has to settle before the run starts.
    make({}, release.get_future().share());
    settleCount();
    PrepareAll::of(*editor).run();
    EXPECT_FALSE(button("prepareAllButton")->isVisibleTo(panel.get()));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Bringing clips in\u2026")));
    // The fake never reports progress, so the test writes it into the state: step 1 of 3 becomes
    // both the text and the bar's value and maximum.
    editor->editState([](EditorState& s) { s.prepProgress = PrepProgress{1, 3}; });
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Baking 1 of 3\u2026")));
    QProgressBar* bar = panel->findChild<QProgressBar*>();
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(bar->maximum(), 3);

    QPushButton* stop = nullptr;
    for (QPushButton* each : panel->findChildren<QPushButton*>())
        if (each->accessibleName() == QLatin1String("Cancel Prepare All"))
            stop = each;
    ASSERT_TRUE(stop && stop->isVisibleTo(panel.get()));
    // The run gate is still closed, so the stop request is the one thing that can end this run. A
    // cancelled run leaves no result line.
    stop->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->state().conformRunning; }, 5000));
    EXPECT_TRUE(button("prepareAllButton")->isVisibleTo(panel.get()));
    EXPECT_FALSE(editor->state().conformResult);
    // Opened at the end so that nothing can be left waiting on the gate.
    release.set_value();
}

TEST_F(FactoryPrepareTest, allFootageShowsTheNoteAndTheResultLineGoesOnAClick)
{
    // A video needs no preparing, so the section shows its note in place of the button and starts
    // no count.
    addMedia(MediaKind::video, true);
    make();
    // Measured before there is a result, as the width the long summary must not exceed.
    const int narrowest = panel->minimumSizeHint().width();
    editor->editState([](EditorState& s) {
        s.conformResult = QStringLiteral("Brought 3 clips into the cut (3 baked from Zivado Veziva, free) \u00B7 3 stills "
                                         "moved to the shelf \u00B7 2 AI clips not rendered yet (Fabricate Clips \u25B8 "
                                         "Fabricate All)");
    });
    EXPECT_EQ(panel->minimumSizeHint().width(), narrowest) << "a long summary wraps instead of widening the panel";
    editor->editState([](EditorState& s) { s.conformResult = QStringLiteral("Brought 1 clip into the cut"); });
    const QStringList texts = shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Everything's footage \u2014 the cuts are ready. Right-click any clip "
                                              "\u25B8 Back to Still to undo a swap.")));
    EXPECT_FALSE(button("prepareAllButton")->isVisibleTo(panel.get()));
    EXPECT_FALSE(editor->state().tallyLoading) << "nothing to count";
    QPushButton* result = button("prepareResult");
    ASSERT_TRUE(result->isVisibleTo(panel.get()));
    EXPECT_EQ(result->text(), QStringLiteral("Brought 1 clip into the cut \u2014 click to dismiss"));
    // Dismissing clears the result in the editor state, and the hidden button follows from that.
    result->click();
    EXPECT_FALSE(editor->state().conformResult);
    EXPECT_FALSE(result->isVisibleTo(panel.get()));
}

TEST_F(FactoryPrepareTest, thePanelWithTallyRowsLooksAsItsReferencePicture)
{
    addMedia(MediaKind::still, true);
    addMedia(MediaKind::still, true);
    make();
    settleCount();
    // Lets pending layout and paint events run, so the picture is taken of the finished panel.
    QCoreApplication::processEvents();
    EXPECT_TRUE(matchesScreenshot(widgetShot(*panel, QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) +
                                                  QStringLiteral("FactoryPrepareTally.png"))));
}
