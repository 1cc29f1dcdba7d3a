/*
 * Drives the music generator panel against a fake music service and checks what reaches the
 * project, the disk, the spend ledger and the status line. The fixture owns the service, the
 * ledger and the clock, and hands them to the editor and to each panel it builds. Generating and
 * analysing run on after the call returns, so a test starts the work, waits for the panel to
 * settle and only then reads the results. Successful runs also call back into the fixture, which
 * counts them.
 */
#include "Features/Inspector/Audio/MusicGeneratorPanel.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Platform/Defaults.h"
#include "Services/MusicGenerator/MusicCache.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"
#include "Support/AppPaths.h"
#include "Support/SpendLedger.h"
#include "support/ClickTrack.h"
#include "support/FakeClock.h"
#include "support/FakeMusicService.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace {

class MusicGeneratorPanelTest : public EditorViewFixture {
protected:
    MusicGeneratorPanelTest()
    {
        // With auto-advance a sleep on this clock moves its time forward by itself, so the rate
        // limit test needs no real waiting.
        clock->setAutoAdvance(true);
        // Points the client at the fake service, whose request count and last body the tests read.
        root.defaults().setString(ElevenLabsClient::apiBaseKey, music.base().toString());
        for (int i = 0; i < 3; ++i)
            addMedia(MediaKind::still, true);
        open();
        // The editor has to be open before it can be given the ledger. It gets a plain pointer,
        // while the fixture keeps ownership.
        ledger = std::make_unique<SpendLedger>(root.defaults(), root.path(), clock);
        editor->actions()->setLedger(ledger.get());
    }

    // The callback captures the fixture, so a panel must not outlive it. Panels made in one test
    // share the editor, the ledger and the files already generated.
    std::unique_ptr<MusicGeneratorPanel> panel(RenderFormat format = RenderFormat::portrait4x5)
    {
        AudioProviders given;
        given.elevenLabsKey = [] { return std::optional<QString>(QStringLiteral("eleven")); };
        given.clock = clock;
        return std::make_unique<MusicGeneratorPanel>(*editor, format, [this] { ++generated; }, given);
    }

    // Reads the project from the store and not from the panel, so a check sees what was really
    // written. With no matching listing there is nothing to refer to, hence the throw.
    const Project& stored() const
    {
        for (const Project& project : store.projects())
            if (project.id == listing.id)
                return project;
        throw std::logic_error("listing gone");
    }

    // Returns true at once when nothing is running, so it has to be called after the work has
    // started. After 20 seconds it gives up and returns false, which the callers assert on.
    static bool settle(const MusicGeneratorPanel& shown)
    {
        return QTest::qWaitFor([&] { return !shown.isGenerating() && !shown.isAnalyzing(); }, 20000);
    }

    // A folder that does not exist yet lists as empty, so this also works before the first track
    // is made.
    QStringList generatedFiles() const
    {
        return QDir(AppPaths::musicLibrary() + QStringLiteral("/Generated")).entryList(QDir::Files);
    }

    // The panel and the ledger share this clock, so entries and the monthly budget are measured
    // against the same time.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC));
    FakeMusicService music;
    std::unique_ptr<SpendLedger> ledger;
    int generated = 0;
};

}  // namespace

TEST_F(MusicGeneratorPanelTest, ATrackIsMadeOnceSelectedForTheLaneAndReusedFree)
{
    auto shown = panel();
    shown->setGenre(QStringLiteral("Jazz"));
    // The spaces are deliberate: the prompt is later expected to end in " sunny." with the full
    // stop right after the word, so the trailing space has to be trimmed.
    shown->setDirection(QStringLiteral("  sunny "));
    // Only the start of the label is compared, because the text inside the brackets is not fixed
    // here.
    EXPECT_TRUE(shown->generateButton()->text().startsWith(QStringLiteral("Generate Track (")));
    ASSERT_TRUE(shown->generateButton()->isEnabled());
    shown->generateButton()->click();
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->status(), QStringLiteral("Track ready \u2014 selected. Regenerating the same settings is free."));
    EXPECT_EQ(generated, 1);

    // The 4:5 lane shares the vertical field; the 16:9 one is left alone.
    ASSERT_TRUE(stored().verticalMusicTrackPath);
    EXPECT_EQ(stored().horizontalMusicTrackPath, std::nullopt);
    EXPECT_TRUE(stored().verticalMusicTrackPath->startsWith(AppPaths::musicLibrary() + QStringLiteral("/Generated/AI Jazz \u00B7 Balanced \u00B7 ~")));
    const QJsonObject body = QJsonDocument::fromJson(music.server().requests().last().body).object();
    EXPECT_EQ(body.value(QStringLiteral("prompt")).toString(), shown->prompt());
    EXPECT_TRUE(shown->prompt().endsWith(QStringLiteral(" sunny.")));
    EXPECT_EQ(body.value(QStringLiteral("music_length_ms")).toInt(), shown->requestedDurationMs());

    ASSERT_EQ(ledger->entries().size(), 1);
    EXPECT_EQ(ledger->entries()[0].detail, QStringLiteral("Music"));
    // The charge is 0.80 dollars per minute of requested length: 90000 ms would be 1.5 minutes and
    // so 1.20 dollars. It is worked out from the request, and the entry is marked as an estimate.
    EXPECT_DOUBLE_EQ(ledger->entries()[0].amountUSD, shown->requestedDurationMs() / 60000.0 * 0.80);
    EXPECT_TRUE(ledger->entries()[0].isEstimate);

    // The same settings within one energy band find the file again.
    shown->setEnergy(0.6);
    shown->generateButton()->click();
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(music.musicRequests(), 1);
    EXPECT_EQ(ledger->entries().size(), 1);
    // The callback runs for a reused track too, so this count goes from 1 to 2 while requests,
    // ledger entries and files all stay at 1.
    EXPECT_EQ(generated, 2);
    EXPECT_EQ(generatedFiles().size(), 1);
}

TEST_F(MusicGeneratorPanelTest, FailuresLeaveNoFileAndNoCharge)
{
    struct Case {
        const char* name;
        FakeHttpServer::Reply reply;
        // Left empty where the wording is not checked; such a case must still report an error.
        QString status;
    };
    const Case cases[] = {
        {"missing permission", FakeMusicService::missingPermissions(),
         QStringLiteral("This ElevenLabs key can't generate music")},
        {"server error", FakeMusicService::error(500, R"({"detail":"boom"})"), {}},
        {"not audio", FakeMusicService::page(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        music.setMusicReplies({c.reply});
        auto shown = panel();
        // A direction of its own makes each case ask for a different track.
        shown->setDirection(QString::fromLatin1(c.name));
        shown->generate();
        ASSERT_TRUE(settle(*shown));
        EXPECT_TRUE(shown->statusIsError());
        if (!c.status.isEmpty()) {
            EXPECT_TRUE(shown->status().value_or(QString()).startsWith(c.status)) << shown->status()->toStdString();
        }
        EXPECT_TRUE(generatedFiles().isEmpty());
        EXPECT_TRUE(ledger->entries().isEmpty());
        // The button has to come back after a failure so the user can try again.
        EXPECT_TRUE(shown->generateButton()->isEnabled());
    }
    // Checked once after the loop: none of the three failures may have run the callback.
    EXPECT_EQ(generated, 0);
}

TEST_F(MusicGeneratorPanelTest, ARateLimitIsWaitedOutOnTheInjectedClockAndASlowServiceBillsNothingYet)
{
    // The replies are used in order: the first attempt is turned away and the second gets audio,
    // which makes the two requests counted below.
    music.setMusicReplies({FakeMusicService::rateLimited(), FakeMusicService::audio()});
    auto shown = panel();
    shown->setDirection(QStringLiteral("after a wait"));
    shown->generate();
    ASSERT_TRUE(settle(*shown));
    EXPECT_FALSE(shown->statusIsError()) << shown->status().value_or(QString()).toStdString();
    EXPECT_EQ(music.musicRequests(), 2);
    EXPECT_GT(clock->totalSlept().count(), 0) << "the wait before the second attempt is the injected clock's";
    EXPECT_EQ(ledger->entries().size(), 1) << "one entry for the one track, not one per attempt";
    EXPECT_EQ(generatedFiles().size(), 1);

    // A reply that never finishes holds the panel in its generating state long enough to look at
    // it. The new direction keeps the track made above from being reused.
    music.setMusicReplies({FakeHttpServer::Reply::hanging()});
    shown->setDirection(QStringLiteral("a slow one"));
    shown->generate();
    // The request count carries on from the first half of the test: two attempts there plus this
    // one make 3.
    ASSERT_TRUE(QTest::qWaitFor([&] { return music.musicRequests() == 3; }, 10000));
    EXPECT_TRUE(shown->isGenerating());
    EXPECT_FALSE(shown->generateButton()->isEnabled());
    // Calling the method directly goes past the disabled button, so the method itself has to
    // ignore a second start. The 200 ms wait then gives a stray request time to show up.
    shown->generate();
    QTest::qWait(200);
    EXPECT_EQ(music.musicRequests(), 3) << "a second press while it waits asks for nothing";
    EXPECT_EQ(ledger->entries().size(), 1);
    EXPECT_EQ(generatedFiles().size(), 1);
}

TEST_F(MusicGeneratorPanelTest, TheBudgetHoldsBackEvenACachedTrack)
{
    // Spending equals the budget exactly, 0.5 against 0.5, so reaching the limit is already enough
    // to stop. The entry belongs to another provider, which shows that the budget covers more than
    // music.
    ledger->setMonthlyBudget(0.5);
    ledger->append({QUuid::createUuid(), listing.id, SpendProvider::fal, QStringLiteral("clip"), 0.5, clock->now(),
                    false, {}});
    auto shown = panel();
    shown->pressGenerate();
    EXPECT_EQ(shown->status(), QStringLiteral("Monthly AI budget reached \u2014 raise or clear it in the sidebar Ledger "
                                              "to keep generating."));
    EXPECT_FALSE(shown->isGenerating());
    EXPECT_EQ(music.musicRequests(), 0);
}

TEST_F(MusicGeneratorPanelTest, AReferenceIsAnalysedHereAndOnlyItsWordsJoinThePrompt)
{
    QDir().mkpath(root.filePath(QStringLiteral("refs")));
    // A real 12 second recording of clicks gives the analysis something it can decode.
    const QString clicks = ClickTrack::write(root.filePath(QStringLiteral("refs/Open Road.wav")), {.bpm = 124, .seconds = 12});
    ASSERT_FALSE(clicks.isEmpty());
    auto shown = panel();
    shown->analyseReference(clicks);
    EXPECT_TRUE(shown->isAnalyzing());
    ASSERT_TRUE(settle(*shown));
    ASSERT_TRUE(shown->settings().reference);
    // The name shown is the file name without its folder or extension.
    EXPECT_EQ(shown->referenceName(), QStringLiteral("Open Road"));
    EXPECT_TRUE(shown->prompt().endsWith(shown->settings().reference->promptClause()));
    const QString withReference = shown->prompt();

    // The extension looks right but the content is not audio, so the failure has to come from
    // reading the file.
    root.writeFile(QStringLiteral("refs/notes.mp3"), "not sound at all");
    shown->analyseReference(root.filePath(QStringLiteral("refs/notes.mp3")));
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->status(), QStringLiteral("Couldn't read that file as audio."));
    // The displayed name and the reference used in the prompt are separate: a failed read clears
    // the first and keeps the second.
    EXPECT_EQ(shown->referenceName(), std::nullopt);
    // The earlier reference stays in the prompt until another one is read.
    EXPECT_EQ(shown->prompt(), withReference);
}
