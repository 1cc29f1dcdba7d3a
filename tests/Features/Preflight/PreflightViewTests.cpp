/*
 * Drives the pre-flight sheet from rule findings through the AI review to the fix links, against a
 * fake model and a temporary app root. Plain tests cover how PreflightReview merges and labels
 * findings and how FindingRow lays one out. The fixture tests prepare project and settings before
 * open(), which builds and shows the view. Measuring and reviewing finish later through the event
 * loop, so tests wait for orientationChecked or reviewFinished before they read the view, the
 * spend ledger and the fake's message count.
 */
#include "Features/Preflight/FindingRow.h"
#include "Features/Preflight/FixLink.h"
#include "Features/Preflight/PreflightReview.h"
#include "Features/Preflight/PreflightView.h"
#include "Features/Shell/AppStyle.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/LanguageModel/AIControls.h"
#include "Store/ProjectStore.h"
#include "Services/Preflight/PreflightChecker.h"
#include "support/MediaFixtures.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeLanguageModel.h"
#include "support/ScreenshotMatch.h"
#include "support/TempAppRoot.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

using Severity = PreflightFinding::Severity;

namespace {

PreflightFinding finding(Severity severity, const QString& title)
{
    return PreflightFinding::make(severity, QStringLiteral("Test"), title, QString());
}

// Keeps the order of the findings, so one comparison checks both which findings there are and how
// they are sorted.
QStringList titlesIn(const QList<PreflightFinding>& findings)
{
    QStringList titles;
    for (const PreflightFinding& f : findings)
        titles.append(f.title);
    return titles;
}

// The findings travel as JSON text inside the model's answer, so a review has to parse that text
// again after it has unpacked the reply. An empty array is still a valid answer.
FakeHttpServer::Reply reviewAnswer(const QJsonArray& findings)
{
    return FakeLanguageModel::answer(
        {QString::fromUtf8(QJsonDocument(QJsonObject{{"findings", findings}}).toJson(QJsonDocument::Compact))});
}

// One entry of the findings array. Severity goes over as a lower-case word, such as "error", not
// as the enum that the app's own findings carry.
QJsonObject modelFinding(const QString& severity, const QString& title)
{
    return {{"severity", severity}, {"category", "Fair Housing"}, {"title", title}, {"detail", "Reads as steering."},
            {"suggestion", "Describe the home, not the buyer."}};
}

// Starts from a project the rules have nothing to say about: an address, a still that exists on
// disk, one wide format and a brokerage. A test then spoils one thing and knows which finding
// comes from it.
class PreflightViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppStyle::apply();
        project = Project::make(QStringLiteral("Elm Cottage"), QStringLiteral("12 Elm St"));
        project.photos = {ProjectPhoto::make(root.writeFile(QStringLiteral("l/a.jpg"), "photo"), MediaKind::still)};
        project.renderFormats = {RenderFormat::horizontal16x9};
        // Branded, so the rules find nothing.
        BrokerageProfile brokerage = BrokerageProfile::make(QStringLiteral("Oak"));
        brokerage.brokerageName = QStringLiteral("Oak Realty");
        // The project keeps only the profile's id, so the profile itself has to be in the store
        // for the branding to be found.
        store.setBrokerageProfiles({brokerage});
        project.brokerageProfileID = brokerage.id;
    }

    // The fake model behind the sheet; `key` is what the keyring would hand out.
    std::unique_ptr<PreflightView> open(std::optional<QString> key = FakeLanguageModel::testKey,
                                        std::chrono::milliseconds cap = std::chrono::milliseconds(5000))
    {
        PreflightView::Services services;
        // The worker may still be measuring when the test ends: it holds the probe, not the test.
        services.orientation = [probe = probe](const Project&, int sample) {
            probe->samples.store(sample);
            ++probe->calls;
            return probe->orientation.load();
        };
        // Takes the fake's connection with the given time limit, then replaces its key source.
        // This lets a test tell no key at all (nullopt) from a key that is present but empty.
        services.connection = [this, key, cap](const Defaults&) {
            ClaudeConnection connection = fake.connection(FakeLanguageModel::testKey, cap);
            connection.key = [key] { return key; };
            return connection;
        };
        // The view is handed the store and the ledger's address. Both outlive it, because the view
        // is a local of the test body and goes before the fixture's members do.
        auto view = std::make_unique<PreflightView>(project, store, &ledger, services);
        view->show();
        return view;
    }

    // The spy is attached after the review was started, so this relies on reviewFinished arriving
    // through the event loop and not from inside the call that starts it. A timeout fails the test
    // but returns only from this helper, so the caller's next lines still run.
    static void waitForReview(PreflightView& view)
    {
        QSignalSpy finished(&view, &PreflightView::reviewFinished);
        ASSERT_TRUE(finished.wait(10000));
    }

    // Declaration order matters here: the store and the ledger take their settings and folders
    // from root, and the ledger also takes the clock, so those must be constructed first.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    SpendLedger ledger{root.defaults(), root.filePath(QStringLiteral("ledger")), clock};
    FakeLanguageModel fake;
    Project project;
    // Atomic because the worker calls the probe while the test thread sets the answer or reads the
    // counts. samples keeps the last sample count asked for, and calls tells whether any measuring
    // took place.
    struct OrientationProbe {
        std::atomic<MediaInspector::Orientation> orientation{MediaInspector::Orientation::landscape};
        std::atomic<int> samples{0};
        std::atomic<int> calls{0};
    };
    std::shared_ptr<OrientationProbe> probe = std::make_shared<OrientationProbe>();
};

}  // namespace

TEST(PreflightReviewTest, CombinedSortsBySeverityKeepingArrivalOrder)
{
    PreflightReview review;
    // D is an error and comes first although it arrived with the second list. A and C are both
    // warnings and keep their order, and B stays ahead of E because app findings are placed before
    // AI findings. An unstable sort could swap either pair.
    review.appFindings = {finding(Severity::warning, "A"), finding(Severity::info, "B"), finding(Severity::warning, "C")};
    review.aiFindings = QList{finding(Severity::error, "D"), finding(Severity::info, "E")};
    EXPECT_EQ(titlesIn(review.combined()), (QStringList{"D", "A", "C", "B", "E"}));
}

TEST(PreflightReviewTest, ShownStateAndButtonLabelFollowTheReview)
{
    using Shown = PreflightReview::Shown;
    struct Case {
        bool rules;
        // Absent means no review has come back yet, while 0 means a review came back with nothing.
        // The shown page and the button label both depend on that difference.
        std::optional<int> aiCount;
        bool reviewing;
        Shown shown;
        QString label;
    };
    // Rows two and four differ only in aiCount. A first review in progress keeps the noMechanical
    // page, but a re-run over an empty result gives up noIssues for the list. Any finding, from
    // the rules or the model, also selects the list.
    const Case cases[] = {
        {false, std::nullopt, false, Shown::noMechanical, "Run AI Review"},
        {false, std::nullopt, true, Shown::noMechanical, "Reviewing\u2026"},
        {false, 0, false, Shown::noIssues, "Re-run AI Review"},
        {false, 0, true, Shown::list, "Reviewing\u2026"},
        {true, std::nullopt, false, Shown::list, "Run AI Review"},
        {false, 1, false, Shown::list, "Re-run AI Review"},
    };
    for (const Case& c : cases) {
        PreflightReview review;
        if (c.rules)
            review.appFindings = {finding(Severity::info, "rule")};
        if (c.aiCount)
            review.aiFindings = QList<PreflightFinding>(*c.aiCount, finding(Severity::info, "ai"));
        review.isReviewing = c.reviewing;
        // A failure prints -1 where there was no review, so that it is not mistaken for a count of
        // 0.
        EXPECT_EQ(review.shown(), c.shown) << c.rules << c.aiCount.value_or(-1) << c.reviewing;
        EXPECT_EQ(review.reviewLabel(), c.label);
    }
}

TEST_F(PreflightViewTest, RuleFindingsShowAtOnceAndTheOrientationWarningJoinsAfterTheWorker)
{
    // Two spaces must count as no address, so the rule cannot simply test for an empty string.
    project.address = QStringLiteral("  ");
    probe->orientation = MediaInspector::Orientation::portrait;
    const Project before = project;
    auto view = open();
    QSignalSpy measured(view.get(), &PreflightView::orientationChecked);
    // Read without waiting for the worker: the rules have already run by the time open() returns.
    EXPECT_EQ(titlesIn(view->review().appFindings).first(), QStringLiteral("No address set"));
    // The signal may already have been counted. Waiting alone would then run into the 5 s limit,
    // since wait() looks only for a new emission.
    ASSERT_TRUE(measured.count() > 0 || measured.wait(5000));
    EXPECT_EQ(probe->samples.load(), 10);
    const QStringList titles = titlesIn(view->review().combined());
    EXPECT_EQ(titles.last(), QStringLiteral("Vertical footage in a 16:9 render"));
    EXPECT_EQ(view->rows().size(), titles.size());
    EXPECT_EQ(view->rows().last()->finding().category, QStringLiteral("Format"));
    EXPECT_EQ(store.projects().size(), 0);  // nothing is written back
    EXPECT_EQ(project, before);
}

TEST_F(PreflightViewTest, WithoutAWideFormatTheMediaIsNeverMeasured)
{
    project.renderFormats = {RenderFormat::vertical9x16};
    probe->orientation = MediaInspector::Orientation::portrait;
    auto view = open();
    // There is no signal to wait for when nothing should happen, so a short fixed wait gives a
    // worker the chance to show up in calls.
    QTest::qWait(50);
    EXPECT_EQ(probe->calls.load(), 0);
    // Portrait footage suits the only format here, so no finding appears and the placeholder
    // stays.
    EXPECT_EQ(view->findingsArea()->currentWidget(), view->placeholderLabel());
}

TEST_F(PreflightViewTest, ASuccessfulReviewBooksOneEstimateAndAFailureKeepsItsFindings)
{
    fake.setMessageReply(reviewAnswer({modelFinding("error", "Steering language"), modelFinding("info", "Spelling")}));
    auto view = open();
    EXPECT_EQ(view->reviewButton()->text(), QStringLiteral("Run AI Review"));
    view->reviewButton()->click();
    waitForReview(*view);
    EXPECT_EQ(fake.messageCount(), 1);
    EXPECT_EQ(titlesIn(view->review().combined()), (QStringList{"Steering language", "Spelling"}));
    // One finished review makes one entry, however many findings it returned: two here. The amount
    // is marked as an estimate, and the entry carries the project's id and name so that the cost
    // can be traced to the listing.
    ASSERT_EQ(ledger.entries().size(), 1);
    const SpendEntry& entry = ledger.entries().first();
    EXPECT_EQ(entry.amountUSD, 0.03);
    EXPECT_TRUE(entry.isEstimate);
    EXPECT_EQ(entry.detail, QStringLiteral("Pre-flight review"));
    EXPECT_EQ(entry.provider, SpendProvider::anthropic);
    EXPECT_EQ(entry.projectID, project.id);
    EXPECT_EQ(entry.listingName, project.name);
    EXPECT_EQ(view->reviewButton()->text(), QStringLiteral("Re-run AI Review"));

    // A server error and a refused key both follow a good review. Neither may add to the ledger or
    // drop the earlier findings, and because those are kept, the label remains the re-run one
    // instead of going back to the first wording.
    for (const FakeHttpServer::Reply& failure :
         {FakeLanguageModel::error(500, QStringLiteral("Overloaded")),
          FakeLanguageModel::error(401, QStringLiteral("invalid x-api-key"), QStringLiteral("authentication_error"))}) {
        fake.setMessageReply(failure);
        view->runAIReview();
        waitForReview(*view);
        EXPECT_EQ(ledger.entries().size(), 1);
        EXPECT_EQ(titlesIn(view->review().combined()), (QStringList{"Steering language", "Spelling"}));
        ASSERT_TRUE(view->errorLabel()->isVisibleTo(view.get()));
        EXPECT_FALSE(view->errorLabel()->text().isEmpty());
        // The error text must not repeat the key the connection was given.
        EXPECT_FALSE(view->errorLabel()->text().contains(FakeLanguageModel::testKey));
        EXPECT_EQ(view->reviewButton()->text(), QStringLiteral("Re-run AI Review"));
    }
}

TEST_F(PreflightViewTest, AnEmptyReviewShowsTheSealAndStillBooks)
{
    fake.setMessageReply(reviewAnswer({}));
    auto view = open();
    EXPECT_EQ(view->findingsArea()->currentWidget(), view->placeholderLabel());
    view->runAIReview();
    waitForReview(*view);
    // An empty answer is a result in its own right: the area moves from the placeholder to the
    // page at index 1, which holds the seal, and the review is booked like any other.
    EXPECT_EQ(view->findingsArea()->currentIndex(), 1);
    EXPECT_TRUE(view->noIssuesLabel()->isVisible());
    EXPECT_EQ(ledger.entries().size(), 1);
}

TEST_F(PreflightViewTest, ASlowModelTimesOutAndBooksNothing)
{
    fake.setMessageReply(FakeLanguageModel::slow());
    // The 300 ms limit ends the request long before waitForReview gives up after 10 s, so it is
    // the view's own timeout that is seen.
    auto view = open(FakeLanguageModel::testKey, std::chrono::milliseconds(300));
    view->runAIReview();
    // Polled, because the label may need the event loop to run before it changes. While it reads
    // so, the button is disabled and a second click cannot start another review.
    QTRY_COMPARE_WITH_TIMEOUT(view->reviewButton()->text(), QStringLiteral("Reviewing\u2026"), 5000);
    EXPECT_FALSE(view->reviewButton()->isEnabled());
    waitForReview(*view);
    EXPECT_TRUE(ledger.entries().isEmpty());
    // Must stay absent and not become an empty list, which would show the no-issues page and turn
    // the label into the re-run one.
    EXPECT_FALSE(view->review().aiFindings);
    EXPECT_TRUE(view->reviewButton()->isEnabled());
    EXPECT_EQ(view->reviewButton()->text(), QStringLiteral("Run AI Review"));
}

TEST_F(PreflightViewTest, NoKeyOrTheProviderOffSaysSoAndSendsNothing)
{
    const QString line = QStringLiteral("Add an Anthropic API key in Settings to describe photos.");
    // A missing key and an empty one have to give the same message, and both must leave the button
    // ready for another try.
    for (const std::optional<QString>& key : {std::optional<QString>(), std::optional<QString>(QString())}) {
        auto view = open(key);
        view->reviewButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(view->errorLabel()->isVisibleTo(view.get()), 5000);
        EXPECT_EQ(view->errorLabel()->text(), line);
        EXPECT_EQ(view->reviewButton()->text(), QStringLiteral("Run AI Review"));
        EXPECT_TRUE(view->reviewButton()->isEnabled());
    }
    root.defaults().setBool(KeychainStore::enabledDefaultsKey(KeychainStore::Provider::anthropic), false);
    auto view = open();
    view->runAIReview();
    // With the provider switched off the message is there as soon as runAIReview returns, whereas
    // the key cases above are polled.
    EXPECT_EQ(view->errorLabel()->text(), line);
    // Leaves time for a stray request to reach the fake before the count is taken. It covers the
    // two key cases as well, since all of them share one fake.
    QTest::qWait(50);
    EXPECT_EQ(fake.messageCount(), 0);
    EXPECT_TRUE(ledger.entries().isEmpty());
}

TEST_F(PreflightViewTest, TheFeatureSwitchDisablesTheReviewWhateverTheKey)
{
    root.defaults().setBool(AIControls::featureKey(AIControls::Feature::preflight), false);
    // Opened with the usual test key, so the switch alone accounts for the disabled button.
    auto view = open();
    EXPECT_FALSE(view->reviewButton()->isEnabled());
}

TEST_F(PreflightViewTest, CustomRulesGoWithTheReview)
{
    root.defaults().setString(QStringLiteral("customComplianceNotes"), QStringLiteral("Never say \"walk to\"."));
    fake.setMessageReply(reviewAnswer({}));
    auto view = open();
    view->runAIReview();
    waitForReview(*view);
    // Only the start of the rule is searched for, because the quotation marks inside it are
    // escaped once the body is written out as JSON.
    EXPECT_TRUE(QJsonDocument(fake.lastMessageBody()).toJson().contains("Never say"));
}

TEST(FindingRowTest, ShowsOnlyTheLinesAFindingHasAsPlainText)
{
    // The title holds markup that must appear as typed, since titles can come from the model. With
    // no detail and no suggestion, the row creates no widget for either, hence the null pointers.
    FindingRow bare(PreflightFinding::make(Severity::error, QStringLiteral("Media"), QStringLiteral("<b>No</b> media"),
                                           QString()));
    EXPECT_EQ(bare.detailLabel(), nullptr);
    EXPECT_EQ(bare.suggestionLine(), nullptr);
    // Goes through nested labels too and skips those without text, for which the format makes no
    // difference.
    for (QLabel* label : bare.findChildren<QLabel*>())
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    FindingRow full(PreflightFinding::make(Severity::info, QStringLiteral("Length"), QStringLiteral("Long"),
                                           QStringLiteral("About 3:20."), QStringLiteral("Trim clips")));
    ASSERT_NE(full.detailLabel(), nullptr);
    // Without a tab the suggestion is a plain label behind an arrow. It takes no focus, so the Tab
    // key passes it by, and fixLink() stays null.
    auto* line = qobject_cast<QLabel*>(full.suggestionLine());
    ASSERT_NE(line, nullptr) << "a suggestion that names no tab is no link";
    EXPECT_EQ(line->text(), QStringLiteral("\u2192 Trim clips"));
    EXPECT_EQ(line->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(full.fixLink(), nullptr);
}

TEST_F(PreflightViewTest, TheSheetLooksAsCommitted)
{
    // The blank address brings in rule findings, so the picture shows them together with the
    // model's warning.
    project.address.clear();
    project.photos.clear();
    fake.setMessageReply(reviewAnswer({modelFinding("warning", "Steering language")}));
    auto view = open();
    view->runAIReview();
    waitForReview(*view);
    // Lets pending layout and paint events for the new rows run before the sheet is captured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(matchesScreenshot(widgetShot(*view, QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/PreflightReview.png"))),
                                  64));
}

TEST_F(PreflightViewTest, EveryFixLineNamesItsTabAsTheWindowDoesAndTakesTheUserThereByClickOrKey)
{
    // Each rule that names a tab: a blank address, no branding, a file gone, a photo too small.
    project.address.clear();
    project.brokerageProfileID.reset();
    project.horizontalCut.reset();  // every item in the film
    // This path is never written to disk, so the rule for absent files has something to report.
    project.photos.append(ProjectPhoto::make(root.filePath(QStringLiteral("l/gone.jpg")), MediaKind::still));
    QList<PreflightFinding> findings = PreflightChecker::run(project, store);
    // Asked for directly, with a size lookup that answers 320 by 240 against a target of 1920 by
    // 1080, so no image file is needed. The result is dereferenced at once and must therefore hold
    // a finding.
    findings.append(*PreflightMedia::smallStills(
        {{QStringLiteral("/p/tiny.jpg"), RenderFormat::horizontal16x9, QSize(1920, 1080)}},
        [](const QString&) { return std::optional<QSizeF>(QSizeF(320, 240)); }));
    QSet<PreflightFinding::Tab> named;
    for (const PreflightFinding& f : findings) {
        SCOPED_TRACE(f.title.toStdString());
        ASSERT_TRUE(f.suggestion.has_value());
        ASSERT_TRUE(f.fixTab.has_value());
        named.insert(*f.fixTab);
        // Ties the wording to tabName: a property finding has to say "the Property tab", so
        // renaming a tab in one place alone fails here.
        EXPECT_TRUE(f.suggestion->contains(QStringLiteral(" the ") + PreflightView::tabName(*f.fixTab) + QStringLiteral(" tab")))
            << f.suggestion->toStdString();
        const PreflightView::Destination place = PreflightView::destination(*f.fixTab);
        if (place.inspector) {
            EXPECT_TRUE(GridTabs::inspectorTabs(place.grid).contains(*place.inspector)) << "the tab is there to choose";
        }
    }
    // Compared as a whole set, so a rule that stops naming its tab fails, and so does one here
    // that starts to name another.
    EXPECT_EQ(named, (QSet<PreflightFinding::Tab>{PreflightFinding::Tab::property, PreflightFinding::Tab::branding,
                                                  PreflightFinding::Tab::inventory}));
    EXPECT_EQ(PreflightView::tabName(PreflightFinding::Tab::property), QStringLiteral("Property"));

    // Tab reaches each fix line in turn, and a click, Space or Return on it asks for its tab and closes the sheet.
    enum class Press { click, space, enter };
    for (const Press press : {Press::click, Press::space, Press::enter}) {
        // Using a fix line closes the sheet, so each way of pressing needs a new one.
        auto view = open();
        // Without an active window focusWidget() is null, and the Tab presses below would not move
        // from line to line.
        view->activateWindow();
        QApplication::setActiveWindow(view.get());
        QList<FixLink*> links;
        for (FindingRow* row : view->rows())
            if (row->fixLink())
                links.append(row->fixLink());
        // Blank address, missing branding and the absent file give one link each. The small still
        // was only made by hand above and is not in the project.
        ASSERT_EQ(links.size(), 3) << titlesIn(view->review().combined()).join(" / ").toStdString();
        QList<QWidget*> reached;
        // Tab can also stop at other controls, so only fix links are recorded, each once. The
        // limit of 12 presses ends the loop if a link cannot be reached.
        for (int i = 0; i < 12 && reached.size() < links.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view.get(), Qt::Key_Tab);
            if (auto* link = qobject_cast<FixLink*>(QApplication::focusWidget()); link && !reached.contains(link))
                reached.append(link);
        }
        EXPECT_EQ(reached, (QList<QWidget*>(links.cbegin(), links.cend()))) << "top to bottom";
        // A screen reader must meet the line as a button, named by its suggestion and offering a
        // press action.
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(links.first());
        ASSERT_TRUE(told);
        EXPECT_EQ(told->role(), QAccessible::Button);
        EXPECT_EQ(told->text(QAccessible::Name), *view->rows().first()->finding().suggestion);
        EXPECT_TRUE(told->actionInterface() && told->actionInterface()->actionNames().contains(
                                                    QAccessibleActionInterface::pressAction()));
        // Attached after the tabbing, so the count of 1 belongs to the press alone.
        QSignalSpy asked(view.get(), &PreflightView::fixRequested);
        FixLink* last = links.last();
        // Relies on the last row being one that has a link, so that its tab matches links.last().
        const PreflightFinding::Tab expected = *view->rows()[view->rows().size() - 1]->finding().fixTab;
        switch (press) {
        case Press::click: QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(6, 6)); break;
        case Press::space: QTest::keyClick(last, Qt::Key_Space); break;
        case Press::enter: QTest::keyClick(last, Qt::Key_Return); break;
        }
        ASSERT_EQ(asked.count(), 1) << int(press);
        EXPECT_EQ(asked.first().first().value<PreflightFinding::Tab>(), expected);
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(view->result(), QDialog::Accepted);
    }
}
