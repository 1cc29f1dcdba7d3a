/*
 * Drives a real status panel through its buttons and reads back what its rows, header, banner and
 * note show, while three in-process fake services answer the key checks. The fixture ties the
 * panel to a fixed clock, a spend ledger and an in-memory key store that the test keeps hold of,
 * so keys can change behind the open panel. A test usually sets keys and replies first, then calls
 * make(), then showAndSettle(), then testAndWait(). Refreshes and checks finish in the background,
 * so most results are read after a wait on a signal or on isTesting().
 */
#include "Features/Ledger/ConnectionStatusPanel.h"

#include "Features/Ledger/FakeProviderKeys.h"
#include "Services/Keychain/KeyWrites.h"
#include "Features/Ledger/FoldHeader.h"
#include "Features/Ledger/ProviderRow.h"
#include "Features/Shared/SignalColors.h"
#include "support/FakeLanguageModel.h"
#include "support/FakeSpeechService.h"
#include "support/FakeVideoQueue.h"
#include "support/OpenedUrls.h"
#include "support/SpendFixtures.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Provider = KeychainStore::Provider;
using SpendFixtures::utc;

class ConnectionStatusPanelTest : public SpendFixtures::LedgerFixture {
protected:
    void SetUp() override
    {
        // The date decides what counts as this month: with the clock at 15 March 2026, an entry of
        // 2 March is in and one of 20 February is out. make() hands this clock to the panel, so it
        // has to be set first.
        clock = std::make_shared<FakeClock>(utc(2026, 3, 15));
        ledger = open();
        video.server().setReply(FakeVideoQueue::balancePath, FakeVideoQueue::balance(12.3));
    }

    // Builds a panel whose checks go to the fake servers. Passing claudeHost replaces just that
    // one address, which lets a test point it at nothing. A second call builds the new panel
    // before the old one is destroyed.
    ConnectionStatusPanel& make(std::optional<QUrl> claudeHost = std::nullopt)
    {
        const ProviderChecks::Hosts hosts{speech.base(), claudeHost.value_or(QUrl(claude.server().baseUrl())),
                                          video.hosts()};
        panel = std::make_unique<ConnectionStatusPanel>(*ledger, root.defaults(), keys, ProviderChecks(hosts), clock);
        // Pins the number format, so texts such as "$12" or "≈ $3.50" don't depend on the
        // machine's own locale.
        panel->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        return *panel;
    }

    // Shows the panel and waits for its first refresh (and the test it may start) to settle.
    void showAndSettle()
    {
        // wait() counts just the signals that arrive while it runs, so this depends on the refresh
        // ending after show() has returned. The spy must exist before the wait and is tied to the
        // current panel.
        QSignalSpy updated(panel.get(), &ConnectionStatusPanel::updated);
        panel->show();
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // that test may merely follow from this one.
        ASSERT_TRUE(updated.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isTesting(), 10000);
    }

    void press(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Presses Test and waits for the checks to end. The wait stops the first time isTesting() is
    // false, so a check that began some time after the click would slip past it.
    void testAndWait()
    {
        press(panel->testButton());
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isTesting(), 10000);
    }

    QString status(Provider provider) const { return panel->row(provider)->statusText(); }
    // Totals over the whole test that are not reset between steps: compare with 0 before the first
    // check, or with a count taken earlier.
    int requests()
    {
        return int(speech.server().requests().size() + claude.server().requests().size()
                   + video.server().requests().size());
    }

    // Shared with the panel, so a key saved, locked or switched off here is what the panel finds
    // at its next read. It exists before make(), so tests can fill it first.
    std::shared_ptr<FakeProviderKeys> keys = std::make_shared<FakeProviderKeys>();
    std::unique_ptr<SpendLedger> ledger;
    FakeSpeechService speech;
    FakeLanguageModel claude;
    FakeVideoQueue video{QByteArray("clip")};
    // Declared last so that it is destroyed first: the panel is built on the ledger and may still
    // have checks running against the fake servers above.
    std::unique_ptr<ConnectionStatusPanel> panel;
};

TEST_F(ConnectionStatusPanelTest, withoutKeysThreeRowsSayNoKeyAndATestSendsNothing)
{
    make();
    showAndSettle();
    for (Provider provider : KeychainStore::kProviders) {
        EXPECT_EQ(status(provider), QStringLiteral("No key"));
        EXPECT_EQ(panel->row(provider)->dotColor(), SignalColors::red());
        // isHidden() asks whether the widget itself was hidden, whatever its parents do, so it
        // tells "no toggle for this row" apart from "the panel is folded".
        EXPECT_TRUE(panel->row(provider)->toggle()->isHidden());
        EXPECT_FALSE(panel->row(provider)->gauge());
    }
    testAndWait();
    EXPECT_EQ(status(Provider::fal), QStringLiteral("No key"));
    EXPECT_FALSE(panel->knownGood());
    // Counts the opening refresh and the pressed test together: with no key there is nothing to
    // check, so not one of the three servers hears anything.
    EXPECT_EQ(requests(), 0);

    press(panel->header());
    EXPECT_FALSE(panel->isExpanded());
    EXPECT_EQ(root.defaults().boolValue(ConnectionStatusPanel::expandedKey), false);
    EXPECT_EQ(panel->header()->summaryDots(),
              (QList<QColor>{SignalColors::red(), SignalColors::red(), SignalColors::red()}));
    EXPECT_TRUE(panel->header()->showsSummary());
    EXPECT_FALSE(panel->row(Provider::fal)->isVisible());
}

// Follows all three providers through one life: saved, connected, connected without a balance,
// failed, and shown again. Each step builds on the state the step before left in the panel, so
// their order matters.
TEST_F(ConnectionStatusPanelTest, aTestChecksEachSavedKeyAgainstItsOwnHostAndShowsItsFigures)
{
    for (Provider provider : KeychainStore::kProviders)
        keys->save(provider, QStringLiteral("key-") + KeychainStore::rawValue(provider));
    // 2500 used out of 10000 leaves 7500, which the gauge shows below as "75% left".
    speech.setSubscriptionReplies({FakeSpeechService::subscription(2500, 10000)});
    SpendEntry claudeSpend = SpendFixtures::entry(SpendFixtures::kListing, 3.5, utc(2026, 3, 2));
    ledger->append(claudeSpend);
    ledger->append(SpendFixtures::entry(SpendFixtures::kListing, 9, utc(2026, 2, 20)));  // last month
    make();
    showAndSettle();
    for (Provider provider : KeychainStore::kProviders)
        EXPECT_EQ(status(provider), QStringLiteral("Saved"));
    EXPECT_EQ(requests(), 0) << "nothing is sent before any check has passed";

    testAndWait();
    for (Provider provider : KeychainStore::kProviders)
        EXPECT_EQ(status(provider), QStringLiteral("Connected"));
    EXPECT_TRUE(panel->knownGood());
    EXPECT_EQ(panel->row(Provider::elevenLabs)->gaugeText(), QStringLiteral("75% left"));
    EXPECT_EQ(panel->row(Provider::fal)->gaugeText(), QStringLiteral("$12 · ≈29 clips"));
    // Two entries of 3.5 and 9 are in the ledger, but the second is dated in February, so the
    // month's figure stays at 3.50 instead of 12.50.
    EXPECT_EQ(panel->row(Provider::anthropic)->monthText(), QStringLiteral("≈ $3.50 this month"));

    // Each key was saved with its provider's own name in it, so a key sent to the wrong host would
    // show up in these header checks.
    for (const auto& request : speech.server().requests())
        EXPECT_EQ(request.header("xi-api-key"), "key-elevenLabs");
    ASSERT_EQ(claude.modelsCount(), 1);
    EXPECT_EQ(claude.server().requests().first().header("x-api-key"), "key-anthropic");
    // The key is checked with the empty job the queue refuses, then the balance is read.
    const QByteArray submit = FakeVideoQueue::submitPath(KlingQuality::standard);
    // The exact counts matter: one press gives one submit and one balance read, so a repeated
    // check would fail here.
    ASSERT_EQ(video.server().count(submit), 1);
    ASSERT_EQ(video.server().count(FakeVideoQueue::balancePath), 1);
    for (const auto& request : video.server().requests()) {
        EXPECT_EQ(request.header("Authorization"), "Key key-fal");
        if (request.path == submit)
            EXPECT_EQ(request.body, "{}");
    }

    // A key without billing rights is still a good key: only its figure goes.
    video.server().setReply(FakeVideoQueue::balancePath, FakeVideoQueue::error(403));
    // The submit still passes while the balance read answers 403, so the status rests on the first
    // request and not on the second.
    testAndWait();
    EXPECT_EQ(status(Provider::fal), QStringLiteral("Connected"));

    // A rejected key fails; the last good balance stays beside it.
    video.server().setReply(FakeVideoQueue::balancePath, FakeVideoQueue::balance(12.3));
    // This passing run puts a good balance of 12.3 back, so that the failure that follows has a
    // last figure to keep.
    testAndWait();
    video.setSubmitReplies({FakeVideoQueue::error(401)});
    testAndWait();
    EXPECT_EQ(status(Provider::fal), QStringLiteral("Failed"));
    EXPECT_EQ(panel->row(Provider::fal)->gaugeText(), QStringLiteral("$12 · ≈29 clips"));
    // One provider's failure does not take this back, and that is what lets the panel start a
    // check by itself when it is shown again below.
    EXPECT_TRUE(panel->knownGood());

    // Shown again, a failure falls back to "Saved" before the check that now starts by itself.
    panel->hide();
    // Taken while the panel is hidden. Test is not pressed after this, so a higher count can come
    // only from the check that showing starts.
    const int before = requests();
    panel->show();
    // Waits for a request before waiting for the end: isTesting() may still be false just after
    // show(), and the second wait alone could pass before the check began.
    QTRY_VERIFY_WITH_TIMEOUT(requests() > before, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isTesting(), 10000);
}

TEST_F(ConnectionStatusPanelTest, aKeySavedElsewhereShowsAtOnceAndPassingItsTestClearsAnEarlierFailure)
{
    make();
    showAndSettle();
    EXPECT_EQ(status(Provider::anthropic), QStringLiteral("No key"));
    keys->save(Provider::anthropic, QStringLiteral("key-anthropic"));
    // Saving in the fake just stores the key and tells nobody. The announcement is what makes the
    // open panel look again, and the new status arrives later, hence the wait.
    KeyWrites::announce(KeychainStore::account(Provider::anthropic));
    QTRY_COMPARE_WITH_TIMEOUT(status(Provider::anthropic), QStringLiteral("Saved"), 5000);
    // Noticing a new key means reading the store, not testing the key: the row says "Saved" until
    // a check is asked for.
    EXPECT_EQ(requests(), 0);

    claude.setModelsReply(FakeLanguageModel::error(401, QStringLiteral("invalid x-api-key"),
                                                   QStringLiteral("authentication_error")));
    testAndWait();
    EXPECT_EQ(status(Provider::anthropic), QStringLiteral("Failed"));
    EXPECT_FALSE(panel->row(Provider::anthropic)->failureText().isEmpty());
    claude.setModelsReply(FakeLanguageModel::answerBlocks({}));
    testAndWait();
    EXPECT_EQ(status(Provider::anthropic), QStringLiteral("Connected"));
    EXPECT_EQ(panel->row(Provider::anthropic)->failureText(), QString());

    // A key written again has passed no check of its own yet.
    KeyWrites::announce(KeychainStore::account(Provider::anthropic));
    QTRY_COMPARE_WITH_TIMEOUT(status(Provider::anthropic), QStringLiteral("Saved"), 5000);
}

TEST_F(ConnectionStatusPanelTest, aFailedTestSaysWhyItFailed)
{
    // Each case pairs what the service does with the exact sentence the row must show: no answer
    // at all, a refused key, and an error whose own message is passed on to the user.
    const struct {
        const char* name;
        std::optional<FakeHttpServer::Reply> reply;  // none: nothing listens where the host points
        QString why;
    } cases[] = {
        {"no network", std::nullopt, QStringLiteral("Couldn't reach Claude. Check your connection and try again.")},
        {"refused key",
         FakeLanguageModel::error(401, QStringLiteral("invalid x-api-key"), QStringLiteral("authentication_error")),
         QStringLiteral("Your Claude API key was rejected or doesn't have access. Check it in Settings → API Keys.")},
        {"the service's answer",
         FakeLanguageModel::error(400, QStringLiteral("This organization has been disabled."),
                                  QStringLiteral("invalid_request_error")),
         QStringLiteral("Claude rejected the request: This organization has been disabled.")},
    };
    keys->save(Provider::anthropic, QStringLiteral("key-anthropic"));
    // With the other two switched off, the result of each case comes from the Claude check alone.
    keys->setEnabled(Provider::elevenLabs, false);
    keys->setEnabled(Provider::fal, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            claude.setModelsReply(*c.reply);
        // A new panel for each case, so a failure text cannot be left over from the case before.
        // Without a reply the host is replaced by a local address that nothing answers.
        make(c.reply ? std::nullopt : std::optional<QUrl>(QUrl(QStringLiteral("http://127.0.0.1:1"))));
        showAndSettle();
        testAndWait();
        EXPECT_EQ(status(Provider::anthropic), QStringLiteral("Failed"));
        EXPECT_EQ(panel->row(Provider::anthropic)->failureText(), c.why);
    }
}

TEST_F(ConnectionStatusPanelTest, aSwitchedOffProviderIsOffAndNeverChecked)
{
    keys->save(Provider::elevenLabs, QStringLiteral("eleven"));
    keys->save(Provider::fal, QStringLiteral("fal"));
    keys->setEnabled(Provider::anthropic, false);  // no key: still "No key", gray in the summary
    make();
    showAndSettle();
    ProviderRow* speechRow = panel->row(Provider::elevenLabs);
    // The toggle shows here because this provider has a key; in the test without keys the same
    // toggle is hidden.
    ASSERT_FALSE(speechRow->toggle()->isHidden());
    EXPECT_EQ(speechRow->toggle()->accessibleName(), QStringLiteral("Enable ElevenLabs for AI features"));
    speechRow->toggle()->click();
    // The switch writes through to the shared key store, and the row has changed by the time
    // click() returns, so no wait is needed here.
    EXPECT_FALSE(keys->isEnabled(Provider::elevenLabs));
    EXPECT_EQ(status(Provider::elevenLabs), QStringLiteral("Off"));
    EXPECT_EQ(speechRow->dotColor(), SignalColors::gray());
    EXPECT_EQ(status(Provider::anthropic), QStringLiteral("No key"));

    testAndWait();
    EXPECT_EQ(speech.server().requests().size(), 0);
    EXPECT_EQ(status(Provider::elevenLabs), QStringLiteral("Off"));
    EXPECT_EQ(status(Provider::fal), QStringLiteral("Connected"));
    panel->setExpanded(false);
    // The dots run in the order ElevenLabs, Claude, fal: off, off without a key, connected. The
    // second is gray here, where a missing key on an enabled provider gives red.
    EXPECT_EQ(panel->header()->summaryDots(),
              (QList<QColor>{SignalColors::gray(), SignalColors::gray(), SignalColors::green()}));
}

TEST_F(ConnectionStatusPanelTest, aLockedKeyringShowsTheBannerUntilReauthorizationReadsTheKeys)
{
    // A locked item exists but reading it gives no key. That pair is what separates "Re-authorize"
    // from "No key", where there is no item at all.
    keys->lock(Provider::fal);
    keys->save(Provider::anthropic, QStringLiteral("claude"));
    make();
    showAndSettle();
    testAndWait();
    EXPECT_EQ(status(Provider::fal), QStringLiteral("Re-authorize"));
    EXPECT_TRUE(panel->needsReauth());
    EXPECT_FALSE(panel->banner()->isHidden());
    panel->setExpanded(false);
    EXPECT_FALSE(panel->banner()->isHidden()) << "the banner shows while folded too";
    panel->setExpanded(true);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isTesting(), 10000);  // opening with a known good key tests again

    keys->unlock(Provider::fal, QStringLiteral("fal"));
    // Taken before the press, so the last wait can tell that a new test really ran. Not testing
    // would also be true in the moment before that test starts.
    const int balanceChecks = video.server().count(FakeVideoQueue::balancePath);
    press(panel->reauthorizeButton());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isReauthorizing(), 10000);
    EXPECT_TRUE(panel->banner()->isHidden());
    // The re-authorization's own test follows at once.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isTesting() && video.server().count(FakeVideoQueue::balancePath) > balanceChecks,
                             10000);
    EXPECT_EQ(status(Provider::fal), QStringLiteral("Connected"));
}

TEST_F(ConnectionStatusPanelTest, aTestAskedForWhileOneRunsWaitsForIt)
{
    keys->save(Provider::anthropic, QStringLiteral("claude"));
    // The reply never comes, so the first check stays open for as long as the test needs. Showing
    // the panel starts no check, as none has passed yet; otherwise showAndSettle() would wait on
    // this reply.
    claude.setModelsReply(FakeHttpServer::Reply::hanging());
    make();
    showAndSettle();
    panel->testAll();
    // The first check must have reached the server before the second is asked for, or the two
    // calls might not overlap at all.
    QTRY_VERIFY_WITH_TIMEOUT(claude.modelsCount() == 1, 10000);
    panel->testAll();
    // Proving that nothing happens needs a time limit: the second request gets 200 ms to show up,
    // and the expected result is that the wait runs out.
    EXPECT_FALSE(claude.server().waitForRequests(2, std::chrono::milliseconds(200)))
        << "never two checks of one key at once";
    EXPECT_TRUE(panel->isTesting());
    panel.reset();  // cancels the hanging check
}

// The desktop's keyring prompt can wait unanswered for ever: the panel says, outside Settings,
// what the test waits on, and gives up within its own deadline with a reason.
TEST_F(ConnectionStatusPanelTest, aTestThatWaitsOnTheKeyringSaysSoAndEndsAtItsDeadlineWithAReason)
{
    keys->save(Provider::anthropic, QStringLiteral("claude"));
    make();
    showAndSettle();
    panel->setExpanded(false);
    // Held only after the panel has settled, so the opening refresh is not caught by it. From here
    // a worker that calls key() blocks until answer().
    keys->holdReads();
    panel->testAll();
    QTRY_VERIFY_WITH_TIMEOUT(keys->waiting() == 1, 10000);
    EXPECT_TRUE(panel->keyringNote()->isHidden()) << "a quick answer needs no word";
    // Both sleeps must be registered before the clock moves. One that started after advance()
    // would count from the new time and not wake when expected.
    QTRY_VERIFY_WITH_TIMEOUT(clock->sleepers() == 2, 10000);  // its patience and its deadline
    clock->advance(ConnectionStatusPanel::keyringPatience);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->keyringNote()->isHidden(), 10000);
    EXPECT_EQ(panel->keyringNote()->text(), ConnectionStatusPanel::keyringWaitingText);
    EXPECT_TRUE(panel->isTesting());

    // Comes on top of the patience already passed, so the clock is now beyond the deadline, while
    // the read itself is still blocked.
    clock->advance(ConnectionStatusPanel::keyringDeadline);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isTesting(), 10000);
    EXPECT_FALSE(panel->keyringNote()->isHidden());
    EXPECT_EQ(panel->keyringNote()->text(), ConnectionStatusPanel::keyringGaveUpText);
    EXPECT_FALSE(panel->testButton()->isHidden()) << "Test can be asked again";

    // The late answer belongs to the test that gave up; the next test reads the key afresh.
    keys->answer();
    // key() counts a read only once it is let go, so these two conditions together show that the
    // old read has drained before the next test starts.
    QTRY_VERIFY_WITH_TIMEOUT(keys->reads(Provider::anthropic) >= 1 && keys->waiting() == 0, 10000);
    testAndWait();
    EXPECT_EQ(status(Provider::anthropic), QStringLiteral("Connected"));
    EXPECT_TRUE(panel->keyringNote()->isHidden());
}

TEST_F(ConnectionStatusPanelTest, titlesOpenTheBillingPagesAndKeysAsksForSettings)
{
    // Has to exist before the title is pressed, as it collects the https addresses the application
    // asks to open.
    OpenedUrls opened(QStringLiteral("https"));
    make();
    showAndSettle();
    press(panel->row(Provider::anthropic)->titleLink());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first().toString(), QStringLiteral("https://console.anthropic.com/settings/billing"));
    // The panel does not open Settings itself. It emits a signal and leaves the rest to whoever is
    // connected, so one press must give exactly one signal.
    QSignalSpy settings(panel.get(), &ConnectionStatusPanel::settingsRequested);
    press(panel->keysButton());
    EXPECT_EQ(settings.size(), 1);
}

}  // namespace
