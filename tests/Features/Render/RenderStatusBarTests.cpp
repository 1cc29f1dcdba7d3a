/*
 * Puts the status bar over a coordinator that runs scripted films, and checks its texts, buttons
 * and visibility from the start of a render to its result's dismissal. A test scripts films by
 * file tag, starts a request, waits until the render settles and reads the bar. The fixture's
 * desktop callbacks record what would be revealed, opened or mailed, and its clock moves only when
 * a test advances it, so the timed dismissal needs no real waiting. Some states are also compared
 * with screenshots, for which the locale, the width and the spinner are held still. A last test
 * measures the shortening of long words without any bar.
 */
#include "Features/Render/RenderStatusBar.h"

#include "Features/Render/RenderSheetRules.h"
#include "Features/Render/RenderStatusBarReason.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Platform/Defaults.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Services/Composition/RenderCoordinator.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeFilmRenderer.h"
#include "support/FakeVideoGenerator.h"
#include "support/HolidayScope.h"
#include "support/ScreenshotMatch.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLayout>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "QuietCoordinator.h"

#include <atomic>

namespace RenderStatusBarTesting {

using namespace std::chrono_literals;

// One tag fills the id, the title in capitals and the file tag. Tag "b" thus appears as "B:
// Waiting…" in the bar, is scripted as "b" and ends up as /out/b.mp4.
SharePreset preset(const QString& tag, RenderFormat format = RenderFormat::horizontal16x9)
{
    return SharePreset{tag, tag.toUpper(), QString(), format, RenderVariant::branded, true, tag};
}

// Holds a bar in a small sidebar together with what it watches and the records of what it asked
// the desktop to do.
class RenderStatusBarTest : public ::testing::Test {
protected:
    // Initialised before the constructor body changes the default, so it keeps the locale that the
    // destructor puts back for other tests.
    const QLocale m_locale;

    RenderStatusBarTest()
    {
        // The receipt's amounts follow the locale; the references were drawn in en_US.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AppStyle::apply();
        // The style's palette reaches new widgets once its change events have run, and the bar's
        // text tones are taken from the palette as it is built.
        QCoreApplication::processEvents();
        listing = Project::make(QStringLiteral("Harbor View"), QStringLiteral("4 Quay St"));
        ledger = std::make_unique<SpendLedger>(root.defaults(), root.path(), clock);
        coordinator = quietCoordinator(*ledger, films.pipeline(), clock);
        // These callbacks take the place of the file manager, the player and the mail program: a
        // click leaves its arguments in a member and starts nothing outside the test.
        RenderStatusBar::Desktop desktop;
        desktop.reveal = [this](const QStringList& paths) { revealed = paths; };
        desktop.open = [this](const QUrl& url) { opened.append(url); };
        desktop.email = [this](const QStringList& paths) { emailed = paths; };
        desktop.liveGenerator = [this]() -> std::unique_ptr<VideoGenerator> {
            ++generatorAsks;
            return std::make_unique<FakeVideoGenerator>();
        };
        // In a sidebar of its own, as the window holds it: the bar decides whether it shows.
        sidebar.setLayout(new QVBoxLayout);
        sidebar.layout()->setContentsMargins(0, 0, 0, 0);
        bar = new RenderStatusBar(*coordinator, *ledger, root.defaults(), clock, desktop, &sidebar);
        sidebar.layout()->addWidget(bar);
        // 280 is the width that the screenshots and the wrapping checks use as well.
        sidebar.resize(280, 200);
        sidebar.show();
    }

    ~RenderStatusBarTest() override
    {
        QLocale::setDefault(m_locale);
        // The bar is deleted by hand, before the coordinator it refers to. Deleting a child also
        // takes it off its parent, so the sidebar does not delete it again. The remaining tasks
        // are then waited for while the films and the ledger still exist.
        delete bar;
        coordinator.reset();
        Tasks::shared().waitForAll();
    }

    // Gives each preset a job of its own with one still, the matching file tag and a common output
    // folder. No generator is set, so one found in a later request was added by whoever started
    // that render.
    RenderRequest request(const QList<SharePreset>& presets)
    {
        RenderRequest made;
        made.project = listing;
        made.presets = presets;
        for (const SharePreset& each : presets) {
            RenderJob job;
            job.photos = {RenderJob::Photo::make(QUuid::createUuid(), QStringLiteral("/m/a.jpg"), MediaKind::still, QString())};
            job.fileTag = each.fileTag;
            job.outputFolder = QStringLiteral("/out");
            made.jobsByPreset.insert(each, job);
        }
        return made;
    }

    bool settles()
    {
        // True means only that no render is running, whether it finished, failed or was cancelled;
        // callers check the outcome themselves. A render that has not begun also counts as
        // settled.
        return StoreFixtures::waitUntil([this] { return !coordinator->isRendering(); });
    }

    ::testing::AssertionResult looksAs(const char* reference)
    {
        // The spinner turns with real time: its place is kept, its ticks are not drawn.
        for (ActivitySpinner* spinner : bar->findChildren<ActivitySpinner*>()) {
            // The size policy is changed before hiding, since a hidden widget otherwise gives up
            // its room and the texts beside it would move.
            QSizePolicy policy = spinner->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            spinner->setSizePolicy(policy);
            spinner->hide();
        }
        QCoreApplication::processEvents();
        // A wrapped receipt's height follows the width; the plain size hint depends on what was
        // laid out before, and so do the layouts' remembered answers: they are asked afresh, and
        // the bar is held at the height they give, whatever minimum an older answer left behind.
        for (QLayout* layout : bar->findChildren<QLayout*>())
            layout->invalidate();
        bar->layout()->invalidate();
        // A layout without height-for-width answers -1, and then the size hint is used. An answer
        // of 96 fixes the bar at 96 pixels.
        const int height = bar->heightForWidth(280);
        bar->setFixedHeight(height > 0 ? height : bar->sizeHint().height());
        sidebar.resize(280, bar->height());
        // Runs the layout at the new size before the picture is taken.
        QCoreApplication::processEvents();
        return matchesScreenshot(widgetShot(*bar, QColor(0, 0, 0)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/"))
                                                 + QString::fromLatin1(reference)),
                                 64);
    }

    HolidayScope plainDay{std::nullopt};
    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Ledger, films and coordinator are declared in the order they depend on each other, so the
    // coordinator goes before the other two.
    std::unique_ptr<SpendLedger> ledger;
    FakeFilmRenderer films;
    std::unique_ptr<RenderCoordinator> coordinator;
    Project listing;
    QStringList revealed;
    QList<QUrl> opened;
    QStringList emailed;
    std::atomic<int> generatorAsks = 0;
    QWidget sidebar;
    // Owned by the sidebar through the parent link until the destructor deletes it.
    RenderStatusBar* bar = nullptr;
};

TEST_F(RenderStatusBarTest, anIdleQueueShowsNothingAndARenderShowsItsProgressPerOutput)
{
    EXPECT_FALSE(bar->isVisible());
    // A held film stays in its state until it is released or stopped, so the bar can be read at a
    // known point. Film b first reports 58% of its video stage.
    films.script(QStringLiteral("a"), {.held = true});
    films.script(QStringLiteral("b"), {.stages = {RenderStage::renderingVideo(0.58)}, .held = true});
    coordinator->start(request({preset(QStringLiteral("a")), preset(QStringLiteral("b"), RenderFormat::vertical9x16)}));
    EXPECT_TRUE(bar->isVisible());
    // Read straight after the start, so the bar must show the render before any film has reported.
    EXPECT_EQ(bar->headline(), QStringLiteral("Rendering 0%"));
    // Buttons are looked up by the name they carry at that moment. The chevron's name changes with
    // its state, so finding the other name proves that the click took effect.
    QToolButton* chevron = bar->button(QStringLiteral("Show per-output detail"));
    ASSERT_NE(chevron, nullptr);
    EXPECT_TRUE(bar->outputLines().isEmpty());
    chevron->click();
    EXPECT_NE(bar->button(QStringLiteral("Hide per-output detail")), nullptr);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return bar->outputLines().contains(QStringLiteral("B: Rendering video…")); }));
    // Lines keep the order of the request, whichever film reports first.
    EXPECT_EQ(bar->outputLines(), (QStringList{QStringLiteral("A: Waiting…"), QStringLiteral("B: Rendering video…")}));
    // The video stage counts for nine tenths of an output, and the two outputs are averaged with a
    // at nothing: 0.9 * 0.58 / 2 = 0.261.
    EXPECT_EQ(bar->headline(), RenderSheetRules::renderingText(0.9 * 0.58 / 2));
    EXPECT_TRUE(looksAs("RenderStatusRendering.png"));

    bar->button(QStringLiteral("Cancel render"))->click();
    ASSERT_TRUE(settles());
    // Neither film would have ended by itself, so both must have been told to stop.
    EXPECT_EQ(films.stopped().size(), 2);
    EXPECT_FALSE(bar->isVisible());

    // One output: no chevron, but the row stays while expanded.
    films.script(QStringLiteral("c"), {.held = true});
    // The expanded state outlives the cancelled render: this one shows its line without another
    // click.
    coordinator->start(request({preset(QStringLiteral("c"))}));
    EXPECT_EQ(bar->button(QStringLiteral("Hide per-output detail")), nullptr);
    EXPECT_EQ(bar->outputLines(), QStringList{QStringLiteral("C: Waiting…")});
    films.release(QStringLiteral("c"));
    ASSERT_TRUE(settles());
}

TEST_F(RenderStatusBarTest, aFinishedRenderShowsItsFilesAndReceiptAndGoesAfterTwelveSeconds)
{
    // An earlier spend of 2.52 on the same listing lets the receipt tell its two sums apart. The
    // film below meters 1.68, which makes 4.20 for the listing and 1.68 for this render.
    ledger->append({QUuid::createUuid(), listing.id, SpendProvider::fal, QStringLiteral("earlier"), 2.52, clock->now(), true,
                    listing.name});
    films.script(QStringLiteral("a"), {.meters = {1.68}});
    // Film b has no script, so it finishes by itself and adds no cost.
    coordinator->start(request({preset(QStringLiteral("a")), preset(QStringLiteral("b"), RenderFormat::vertical9x16)}));
    ASSERT_TRUE(settles());
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->headline(), QStringLiteral("Rendered — 2 files"));
    EXPECT_EQ(bar->receiptText(), RenderSheetRules::receipt(listing.id, 4.2, true, 1.68));
    EXPECT_TRUE(bar->receiptText().contains(QStringLiteral("this render: ")));
    // A render whose metered cost went missing would still have a receipt, but with a zero in it.
    EXPECT_FALSE(bar->receiptText().contains(QStringLiteral("this render: $0 ")));
    EXPECT_FALSE(bar->showsFeedbackAsk());

    bar->button(QStringLiteral("Show in File Manager"))->click();
    EXPECT_EQ(revealed, (QStringList{QStringLiteral("/out/a.mp4"), QStringLiteral("/out/b.mp4")}));
    // With two files rendered, opening takes the first only, whereas revealing hands over both.
    bar->button(QStringLiteral("Open rendered video"))->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/out/a.mp4"))});
    // The clipboard gets both forms: URLs for programs that paste files, and one path per line for
    // those that paste text.
    RenderStatusBar::copyFiles(revealed);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->urls().size(), 2);
    EXPECT_EQ(copied->text(), QStringLiteral("/out/a.mp4\n/out/b.mp4"));
    EXPECT_TRUE(looksAs("RenderStatusFinished.png"));

    // The dismissal must already be asleep on the clock. Time advanced earlier would not count
    // towards its twelve seconds.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return clock->sleepers() == 1; }));
    // Eleven seconds leave the result up and the twelfth takes it away, so the limit is tested
    // from both sides.
    clock->advance(11s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    clock->advance(1s);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !bar->isVisible(); }));
    // The coordinator itself is idle again, so the result was dismissed there and not merely
    // hidden by the bar.
    EXPECT_EQ(coordinator->status(), RenderCoordinator::Status::idle());
}

// The clips a render's films read damaged are named under its result, each once; what other
// readers met, before it started or while it ran (a player's, an analyser's), is another's.
TEST_F(RenderStatusBarTest, aFinishedRenderNamesTheDamagedClipsItsFilmsRead)
{
    // Stands for another reader: notes made with its token must not be taken for the render's own.
    std::stop_source player;
    MediaDamageNotes::note(player.get_token(), QStringLiteral("“before.mov” is damaged from 0.1 s to 0.2 s (3 pictures)"));
    // The angle brackets in the clip's name must come out unchanged in the bar's text.
    const QString hall = QStringLiteral("“hall <b>.mov” is damaged from 0.5 s to 1.5 s (30 pictures): the pictures either "
                                        "side of the damage are shown over it");
    const QString garden = QStringLiteral("“garden.mov” has no good picture to show: its pictures are damaged from 0.0 s on");
    // Film a reports hall twice with garden between. The result keeps the first of each in the
    // order met, so hall, garden, hall becomes hall, garden.
    films.script(QStringLiteral("a"), {.held = true, .notes = {hall, garden, hall}});
    coordinator->start(request({preset(QStringLiteral("a"))}));
    // Noted while the film is held, so the render is under way: time alone cannot tell these notes
    // from the film's, only the token can. The second one carries an empty token, which belongs to
    // no one.
    MediaDamageNotes::note(player.get_token(), QStringLiteral("“trim.mov” is damaged from 0.1 s to 0.2 s (3 pictures)"));
    MediaDamageNotes::note({}, QStringLiteral("“thumbnail.mov” is damaged from 0.1 s to 0.2 s (3 pictures)"));
    films.release(QStringLiteral("a"));
    ASSERT_TRUE(settles());
    QCoreApplication::processEvents();
    EXPECT_EQ(coordinator->status(), RenderCoordinator::Status::finished({QStringLiteral("/out/a.mp4")}, {hall, garden}));
    EXPECT_EQ(bar->headline(), QStringLiteral("Rendered — 1 file"));
    EXPECT_EQ(bar->damagedText(), hall + QLatin1Char('\n') + garden);

    // The next render of the same films, whose readers meet nothing, names none.
    coordinator->dismissResult();
    // An empty script replaces the earlier one, so the film is no longer held and reports no
    // damage.
    films.script(QStringLiteral("a"), {});
    coordinator->start(request({preset(QStringLiteral("a"))}));
    ASSERT_TRUE(settles());
    QCoreApplication::processEvents();
    EXPECT_TRUE(coordinator->status().damagedClips.isEmpty());
    EXPECT_TRUE(bar->damagedText().isEmpty());
}

TEST_F(RenderStatusBarTest, aNewRenderKeepsItsResultFromAnEarlierDismissal)
{
    coordinator->start(request({preset(QStringLiteral("a"))}));
    ASSERT_TRUE(settles());
    // Makes sure the first result's dismissal is pending, as otherwise there would be nothing for
    // the next render to call off.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return clock->sleepers() == 1; }));
    films.script(QStringLiteral("b"), {.held = true});
    coordinator->start(request({preset(QStringLiteral("b"))}));
    // No sleeper is left, so starting a render has cancelled the old dismissal instead of letting
    // it run on.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return clock->sleepers() == 0; }));
    // The full twelve seconds pass during the second render. A dismissal left over from the first
    // would act now.
    clock->advance(12s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(coordinator->isRendering());
    films.release(QStringLiteral("b"));
    ASSERT_TRUE(settles());
    EXPECT_EQ(bar->headline(), QStringLiteral("Rendered — 1 file"));
    // Dismissal by hand works at once and does not need the clock.
    bar->button(QStringLiteral("Dismiss render result"))->click();
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(RenderStatusBarTest, theFeedbackAskShowsFromTheThirdRenderUntilClosedForGood)
{
    // Two renders are already counted, so the one started below is the third and brings up the
    // ask.
    root.defaults().setInt(QStringLiteral("successfulRenderCount"), 2);
    coordinator->start(request({preset(QStringLiteral("a"))}));
    ASSERT_TRUE(settles());
    EXPECT_TRUE(bar->showsFeedbackAsk());
    bar->button(QStringLiteral("Dismiss feedback ask permanently"))->click();
    EXPECT_FALSE(bar->showsFeedbackAsk());
    // The choice is stored in the defaults, so it lasts beyond this bar.
    EXPECT_EQ(root.defaults().boolValue(QStringLiteral("shareAskDismissed")), true);
    // Fully encoded, the space must be %20: mail programs may show a plus sign in the subject as
    // it stands.
    EXPECT_EQ(RenderStatusBar::feedbackUrl().query(QUrl::FullyEncoded), QStringLiteral("subject=Quintara%20feedback"));
}

TEST_F(RenderStatusBarTest, aFailureStaysUntilRetriedWithTheKeyAsItIsNowOrDismissed)
{
    // The listing's single shot uses an AI engine and is in the horizontal cut, which is what
    // makes a retry need a generator. The assertion below checks this premise, without which the
    // count of asks would mean nothing.
    listing.photos = {ProjectPhoto::make(QStringLiteral("/m/a.jpg"), MediaKind::still)};
    listing.photos[0].clipEngine = MotionEngine::aiCinematic;
    listing.horizontalCut = QList<QUuid>{listing.photos[0].id};
    ASSERT_TRUE(listing.cutUsesAI(RenderFormat::horizontal16x9));
    // Markup in the reason has to reach the user as text, not as bold type.
    films.script(QStringLiteral("a"), {.error = RenderPipelineError::failed(QStringLiteral("<b>disk</b> full"))});
    coordinator->start(request({preset(QStringLiteral("a"))}));
    ASSERT_TRUE(settles());
    EXPECT_EQ(bar->headline(), QStringLiteral("Render failed"));
    EXPECT_TRUE(bar->failureText().contains(QStringLiteral("<b>disk</b> full")));
    // Far more than the twelve seconds after which a finished render goes: a failure has no such
    // limit.
    clock->advance(60s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(looksAs("RenderStatusFailed.png"));

    films.script(QStringLiteral("a"), {});
    bar->retryButton()->click();
    // The retry first gets its generator, so the coordinator may still be at rest just after the
    // click. Without this wait settles() could return on the old failure.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return films.started().size() == 2; }));
    ASSERT_TRUE(settles());
    // The first request had no generator, so this single ask and the generator in the last request
    // both come from the retry.
    EXPECT_EQ(generatorAsks, 1);
    EXPECT_NE(coordinator->lastRequest()->klingGenerator, nullptr);
    EXPECT_EQ(bar->headline(), QStringLiteral("Rendered — 1 file"));

    films.script(QStringLiteral("a"), {.error = RenderPipelineError::failed(QStringLiteral("again"))});
    coordinator->retry();
    ASSERT_TRUE(settles());
    bar->dismissButton()->click();
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(RenderStatusBarTest, aFailureShowsItsWholeReasonUnderALongPathAndCopiesIt)
{
    // The folder name is 60 letters without a space, so word wrap has nowhere to break it and the
    // path must be shortened to fit.
    const QString folder = QStringLiteral("/home/agent/Videos/Quintara/") + QString(60, u'x') + QStringLiteral("/exports");
    const QString reason =
        QStringLiteral("Could not write %1/Reel.mp4: No space left on device. Free some room, then Retry.").arg(folder);
    films.script(QStringLiteral("a"), {.error = RenderPipelineError::failed(reason)});
    coordinator->start(request({preset(QStringLiteral("a"))}));
    ASSERT_TRUE(settles());
    QCoreApplication::processEvents();

    auto* shown = bar->findChild<RenderStatusBarReason*>();
    ASSERT_NE(shown, nullptr);
    // The full reason stays available to the bar, to assistive tools and as a tooltip; only the
    // text laid out below is shortened.
    EXPECT_EQ(bar->failureText(), reason);
    EXPECT_EQ(shown->accessibleName(), reason);
    EXPECT_EQ(shown->toolTip(), reason);
    EXPECT_LE(shown->width(), 280) << "the path does not widen the sidebar";
    EXPECT_GE(shown->height(), shown->heightForWidth(shown->width())) << "no line is cut off";
    // Every word but the long path is there as it stands, and the path keeps both its ends.
    const QString laid = shown->text();
    EXPECT_TRUE(laid.contains(QStringLiteral("No space left on device. Free some room, then Retry."))) << laid.toStdString();
    EXPECT_TRUE(laid.contains(u'…')) << laid.toStdString();
    // A single word wider than the contents would be clipped or would push the sidebar wider, so
    // each is measured on its own.
    for (const QString& word : laid.split(u' '))
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(word), shown->contentsRect().width()) << word.toStdString();

    // Emptied first, so text left by an earlier copy cannot make the check pass.
    QGuiApplication::clipboard()->clear();
    // The copy shortcut goes to the widget itself, which therefore has to accept the focus.
    shown->setFocus();
    QTest::keyClick(shown, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), reason) << "Copy takes the whole reason, not what is laid";
}

TEST(RenderStatusBarReasonFit, onlyAWordTooWideForALineIsShortenedInItsMiddle)
{
    const QFont font;
    const QFontMetrics metrics(font);
    // The limit is measured in the current font and not given in pixels, so the cases hold on any
    // machine. "No space left on device" is wider than this and has to wrap, yet none of its words
    // is too wide.
    const int width = metrics.horizontalAdvance(QStringLiteral("No space left on"));
    const QString longPath = QStringLiteral("/very/long/folder/that/goes/on/and/on/Reel.mp4");
    struct Case {
        QString reason;
        QString kept;  // found as it stands in what is laid
    };
    // In turn: a short text, one that only wraps, a path to be shortened, and a line break with a
    // double space that must survive. In the third the colon belongs to the path's word and is
    // still there, because the cut falls in the middle and not at the end.
    const QList<Case> cases{
        {QStringLiteral("Disk full."), QStringLiteral("Disk full.")},
        {QStringLiteral("No space left on device"), QStringLiteral("No space left on device")},
        {QStringLiteral("Writing %1: No space left on device").arg(longPath), QStringLiteral(": No space left on device")},
        {QStringLiteral("First line\nsecond  line"), QStringLiteral("First line\nsecond  line")},
    };
    for (const Case& each : cases) {
        const QString laid = RenderStatusBarReason::fitted(each.reason, metrics, width);
        EXPECT_TRUE(laid.contains(each.kept)) << laid.toStdString();
        // Split at any whitespace, as a line can be broken there; what is left are the pieces that
        // must fit on a line whole.
        for (const QString& word : laid.split(QRegularExpression(QStringLiteral("\\s+"))))
            EXPECT_LE(metrics.horizontalAdvance(word), width) << word.toStdString();
    }
    const QString laid = RenderStatusBarReason::fitted(longPath, metrics, width);
    // Both ends are kept because they tell the most: where the path begins and which kind of file
    // it names.
    EXPECT_TRUE(laid.startsWith(u'/') && laid.endsWith(QStringLiteral(".mp4")) && laid.contains(u'…')) << laid.toStdString();
    // At width 0 no word could fit, so the text comes back whole instead of being reduced to an
    // ellipsis.
    EXPECT_EQ(RenderStatusBarReason::fitted(longPath, metrics, 0), longPath) << "not laid out yet: nothing is cut";
}

}  // namespace RenderStatusBarTesting
