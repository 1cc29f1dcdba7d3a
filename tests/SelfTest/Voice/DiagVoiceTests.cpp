/*
 * Drives the headless voicing run end to end against a real store in a temporary home and a
 * loopback speech service. SetUp saves two listings; a test then calls voice() and compares the
 * printed lines with the store read back from disk, the spending ledger and the number of speech
 * requests. Store, settings and cached takes persist between calls within one test, so a second
 * voice() starts from what the first left behind. That is how reruns, lost files and a reached
 * budget are tested.
 */
#include "SelfTest/Voice/DiagVoice.h"

#include "Models/Listing/Project.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/LanguageModel/AIControls.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/RunningInstance.h"
#include "Support/SpendLedger.h"
#include "Support/SpokenCaptions.h"

#include "support/FakeClock.h"
#include "support/FakeSpeechService.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kDiagKey = QStringLiteral("diag-voice-test-key");
const QString kHallVoice = QStringLiteral("hall-voice");
const QString kGardenVoice = QStringLiteral("garden-voice");

// shown is the non-blank lines joined without a trailing newline, so for a run that prints one
// line it equals that line exactly.
struct VoiceRun {
    int status = -1;
    QStringList lines;
    std::string shown;
};

// The user's store, settings and voice cache live in the temporary home; the speech service is a
// loopback fake at the host the settings name.
class DiagVoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be set before any run, since the speech host is read from the settings.
        root.defaults().setString(ElevenLabsClient::apiBaseKey, fake.base().toString());
        Project harbor = Project::make(QStringLiteral("Harbor House"), QStringLiteral("12 Harbor Lane"));
        for (int still = 0; still < 4; ++still) {
            const QString path = root.filePath(QStringLiteral("Shoot/s%1.jpg").arg(still));
            QDir().mkpath(QFileInfo(path).path());
            ASSERT_FALSE(MediaFixtures::writeJpeg(path, QSize(32, 24)).isEmpty());
            harbor.photos.append(ProjectPhoto::make(path));
        }
        harbor.horizontalVoiceover.voiceID = kHallVoice;
        // The opening is the config's own script, while the other parts are sections. Its 24
        // characters are what the cost check in the first test relies on.
        harbor.horizontalVoiceover.script = QStringLiteral("Welcome to Harbor House.");
        // Three sections have words and the last is only whitespace, so this lane has four parts
        // to voice with the opening. The "garden" role is printed as "The Tour", which is why that
        // label appears twice in the expected lines.
        harbor.horizontalVoiceover.sections = {section("tour", "Walk through the bright hall."),
                                               section("garden", "Step out to the garden."),
                                               section("close", "Call today to see it."), section("tour", " \n ")};
        // The same opening in the same voice: the 9:16 lane finds it in the cache.
        harbor.verticalVoiceover.voiceID = kHallVoice;
        harbor.verticalVoiceover.script = QStringLiteral("Welcome to Harbor House.");
        // A listing a launch would migrate and save at once.
        harbor.horizontalStyle.cutOnBeats = false;
        // Kept for its id, by which saved() and the ledger checks find the listing again.
        listing = harbor;
        Project quiet = Project::make(QStringLiteral("Quiet Cottage"), QStringLiteral("3 Elm Row"));
        ProjectStore store({AppPaths::applicationFolder(), &root.defaults(), std::make_shared<FakeClock>()});
        store.setProjects({harbor, quiet});
        // The run opens its own store from disk, so the listings must be written before SetUp
        // ends.
        store.saveNow();
        storeFile = store.filePath(StoreFileKind::projects);
        // As though written by a version before that migration, which a launch would save at once.
        root.defaults().remove(QStringLiteral("migratedHorizontalCutOnBeats-2026-07-v2"));
        ASSERT_TRUE(QFile::exists(storeFile));
    }

    static VOSection section(const char* role, const char* script)
    {
        VOSection made;
        made.role = QString::fromLatin1(role);
        made.script = QString::fromLatin1(script);
        return made;
    }

    // Pass std::nullopt for a missing key. The closeShot callback captures the fixture, so the
    // returned services must not outlive it.
    SelfTest::DiagVoiceServices services(std::optional<QString> key = kDiagKey)
    {
        SelfTest::DiagVoiceServices made;
        made.key = [key] { return key; };
        made.clock = clock;
        // Charges 0.30 USD for 1000 characters, so the 24-character opening costs 0.0072.
        made.chargeUSD = [](const QString& script) { return double(script.size()) / 1000.0 * 0.30; };
        // Records the request and answers shot 2 whatever the format or length, so tests can check
        // both the question and where the answer ends up.
        made.closeShot = [this](const Project&, RenderFormat format, double seconds) -> std::optional<int> {
            closeAsked.append({format, seconds});
            return 2;
        };
        return made;
    }

    // The text picks the listing; the tests pass part of its name in either case, or its id.
    VoiceRun voice(const QString& text, const SelfTest::DiagVoiceServices& with)
    {
        testing::internal::CaptureStdout();
        VoiceRun run;
        run.status = SelfTest::runDiagVoice(text, with);
        run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
        run.shown = run.lines.join('\n').toStdString();
        return run;
    }

    // Opens a new store on each call, so the result is what reached the disk and not a copy in
    // memory. Read-only mode keeps this look from changing the file that later steps compare. If
    // the id is not found a default Project comes back, without the tracks the tests look for.
    Project saved()
    {
        ProjectStore::Setup setup;
        setup.folder = AppPaths::applicationFolder();
        setup.defaults = &root.defaults();
        setup.readOnly = true;
        const ProjectStore store(setup);
        for (const Project& project : store.projects())
            if (project.id == listing.id)
                return project;
        return {};
    }

    // Built anew over the shared settings on each call, so it includes entries booked by the run's
    // own ledger.
    QList<SpendEntry> booked() { return SpendLedger(root.defaults(), QString(), clock).entries(); }

    QByteArray storedBytes() const
    {
        QFile file(storeFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Counts requests to these two voices only; a request for any other voice would not show up
    // here.
    int speechCalls()
    {
        return fake.server().count(FakeSpeechService::speechPath(kHallVoice))
            + fake.server().count(FakeSpeechService::speechPath(kGardenVoice));
    }

    // Declared before the other members, so the temporary home is destroyed last, after everything
    // that may still use it.
    TempAppRoot root;
    FakeSpeechService fake;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Project listing;
    QString storeFile;
    QList<std::pair<RenderFormat, double>> closeAsked;
};

}  // namespace

TEST_F(DiagVoiceTest, voicesEveryScriptedPartBooksEachNewTakeAndARerunBillsNothing)
{
    const VoiceRun first = voice(QStringLiteral("harbor"), services());
    ASSERT_EQ(first.status, 0) << first.shown;
    // The header counts scripted parts, so the blank section is left out. The 9:16 opening has the
    // same words and voice as the take just made and costs nothing.
    EXPECT_EQ(first.lines, (QStringList{
                               QString::fromUtf8("== Harbor House · horizontal16x9: 4 part(s)"),
                               QString::fromUtf8("   The Opening: GENERATED (billed) · 0.5s"),
                               QString::fromUtf8("   The Tour: GENERATED (billed) · 0.5s"),
                               QString::fromUtf8("   The Tour: GENERATED (billed) · 0.5s"),
                               QString::fromUtf8("   The Close: GENERATED (billed) · 0.5s"),
                               QString::fromUtf8("== Harbor House · vertical9x16: 1 part(s)"),
                               QString::fromUtf8("   The Opening: from cache (free) · 0.5s"),
                               QString::fromUtf8("Saved. 4 part(s) billed; everything else from cache. Open the app "
                                                 "to review — parts are placed, the Close is end-anchored."),
                           }));
    // One request for the opening and one for each of the three sections with words; the cached
    // 9:16 opening adds none.
    EXPECT_EQ(speechCalls(), 4);
    EXPECT_FALSE(first.shown.find(kDiagKey.toStdString()) != std::string::npos) << "the key is never printed";

    const Project voiced = saved();
    const VoiceoverConfig& wide = voiced.horizontalVoiceover;
    // An ASSERT, because the path is dereferenced from here on.
    ASSERT_TRUE(wide.trackPath);
    EXPECT_TRUE(QFile::exists(*wide.trackPath));
    EXPECT_TRUE(wide.trackPath->startsWith(QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("Voiceover"))));
    EXPECT_TRUE(SpokenCaptions::load(*wide.trackPath)) << "the word timings lie beside the take";
    ASSERT_EQ(wide.sections.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(wide.sections[i].trackPath) << i;
    EXPECT_FALSE(wide.sections[3].trackPath) << "a blank part is not voiced";
    // This is the shot the closeShot callback returned.
    EXPECT_EQ(wide.sections[2].startAtShot, 2) << "the Close is placed to end with the film";
    EXPECT_EQ(wide.sections[0].startAtShot, 0) << "only the Close moves";
    // The 9:16 lane has no Close, so the question is asked once, for the wide lane.
    ASSERT_EQ(closeAsked.size(), 1);
    EXPECT_EQ(closeAsked.first().first, RenderFormat::horizontal16x9);
    // The length passed on is that of the voiced take, with a tolerance for how the audio duration
    // is measured.
    EXPECT_NEAR(closeAsked.first().second, 0.5, 0.05);
    // A cache hit points at the existing file instead of copying it, so both lanes name the same
    // path.
    EXPECT_EQ(voiced.verticalVoiceover.trackPath, wide.trackPath);

    const QList<SpendEntry> entries = booked();
    ASSERT_EQ(entries.size(), 4);
    const QString details[] = {QString::fromUtf8("Voiceover · The Opening (headless)"),
                               QString::fromUtf8("Voiceover · The Tour (headless)"),
                               QString::fromUtf8("Voiceover · The Tour (headless)"),
                               QString::fromUtf8("Voiceover · The Close (headless)")};
    // Entries are expected in the order the parts were voiced.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i].detail, details[i]);
        EXPECT_EQ(entries[i].projectID, listing.id);
        EXPECT_EQ(entries[i].provider, SpendProvider::elevenLabs);
        EXPECT_TRUE(entries[i].isEstimate);
        EXPECT_EQ(entries[i].listingName, QStringLiteral("Harbor House"));
    }
    // 24 characters at 0.30 USD per 1000 come to 0.0072.
    EXPECT_DOUBLE_EQ(entries[0].amountUSD, 24 / 1000.0 * 0.30);

    const VoiceRun again = voice(QStringLiteral("harbor"), services());
    ASSERT_EQ(again.status, 0) << again.shown;
    // Four wide parts and the 9:16 opening. That opening was "from cache" the first time because
    // its config had no track yet; now it has one.
    EXPECT_EQ(again.lines.filter(QStringLiteral(": up to date")).size(), 5) << again.shown;
    EXPECT_TRUE(again.lines.last().startsWith(QStringLiteral("Saved. 0 part(s) billed"))) << again.shown;
    EXPECT_EQ(speechCalls(), 4);
    EXPECT_EQ(booked().size(), 4);
}

TEST_F(DiagVoiceTest, aTrackWhoseFileOrTimingsAreGoneIsNotUpToDate)
{
    // Shows that the listing can be picked by its id, without braces and in upper case.
    ASSERT_EQ(voice(listing.id.toString(QUuid::WithoutBraces).toUpper(), services()).status, 0);
    const Project voiced = saved();
    // The Close's take lost its timings: the cached file is no use with captions on.
    ASSERT_TRUE(QFile::remove(SpokenCaptions::sidecarPath(*voiced.horizontalVoiceover.sections[2].trackPath)));
    // The opening's file is gone altogether, though its path still carries the key.
    ASSERT_TRUE(QFile::remove(*voiced.horizontalVoiceover.trackPath));

    const VoiceRun run = voice(QStringLiteral("HARBOR"), services());
    ASSERT_EQ(run.status, 0) << run.shown;
    // Only the two damaged parts are made again; the two tour parts still have both file and
    // timings.
    EXPECT_EQ(run.lines.filter(QStringLiteral("GENERATED (billed)")).size(), 2) << run.shown;
    EXPECT_EQ(run.lines.filter(QStringLiteral("The Opening: GENERATED")).size(), 1) << run.shown;
    EXPECT_EQ(run.lines.filter(QStringLiteral("The Close: GENERATED")).size(), 1) << run.shown;
    // The last line is the "Saved." summary, so the one before it is the only part of the 9:16
    // lane.
    EXPECT_EQ(run.lines.value(run.lines.size() - 2), QString::fromUtf8("   The Opening: up to date"))
        << "the 9:16 lane shares the take made anew at its path";
    // Four requests from the first run and two from this one.
    EXPECT_EQ(speechCalls(), 6);
    EXPECT_EQ(booked().size(), 6);
    EXPECT_TRUE(QFile::exists(*saved().horizontalVoiceover.trackPath));
}

TEST_F(DiagVoiceTest, aFailedPartIsNamedKeepsItsTrackAndTheOthersGoOn)
{
    // The hall voice is refused once; the retry rule does not retry a missing permission.
    fake.setSpeechReplies(kHallVoice, {FakeSpeechService::missingPermissions(), FakeSpeechService::spokenHiYou()});
    // Five requests are made in this run, and the first of them, for the wide opening, gets the
    // refusal.
    const VoiceRun run = voice(QStringLiteral("harbor"), services());
    // A part that fails does not fail the run: the status stays 0 and the other results are saved.
    ASSERT_EQ(run.status, 0) << run.shown;
    ASSERT_GE(run.lines.size(), 2) << run.shown;
    // Index 0 is the lane's header. Only the start of the message is compared.
    EXPECT_TRUE(run.lines[1].startsWith(QString::fromUtf8("   The Opening: FAILED — This ElevenLabs key can't generate "
                                                          "voiceovers")))
        << run.shown;
    // The 9:16 lane asks again for the same words, and is answered.
    EXPECT_EQ(run.lines.filter(QStringLiteral("GENERATED (billed)")).size(), 4) << run.shown;
    // The four are the three sections and the 9:16 opening. The refused request left no take in
    // the cache, so that opening had to be requested and billed.
    EXPECT_TRUE(run.lines.last().startsWith(QStringLiteral("Saved. 4 part(s) billed"))) << run.shown;
    const Project voiced = saved();
    EXPECT_FALSE(voiced.horizontalVoiceover.trackPath) << "the failed part keeps what it had";
    EXPECT_TRUE(voiced.horizontalVoiceover.sections[0].trackPath) << "a later part is still voiced and saved";
    EXPECT_TRUE(voiced.verticalVoiceover.trackPath);
    EXPECT_EQ(booked().size(), 4) << "nothing is billed for the failed part";
}

TEST_F(DiagVoiceTest, aReachedBudgetAsksForNoTakeButTheCacheStillServes)
{
    ASSERT_EQ(voice(QStringLiteral("harbor"), services()).status, 0);
    const Project voiced = saved();
    // The opening is voiced anew after a change of words; the month's spending already meets
    // the budget.
    QList<Project> listings;
    {
        // The block closes this store before voice() opens the same file. The whole list is read
        // and handed back, so the other listing is kept.
        ProjectStore store({AppPaths::applicationFolder(), &root.defaults(), clock});
        listings = store.projects();
        for (Project& project : listings)
            if (project.id == listing.id)
                project.horizontalVoiceover.script = QStringLiteral("Welcome, at last, to Harbor House.");
        store.setProjects(listings);
        store.saveNow();
    }
    SpendLedger ledger(root.defaults(), QString(), clock);
    // The first run voiced 24 + 29 + 23 + 21 = 97 characters, about 0.029 USD, which is already
    // over this budget.
    ledger.setMonthlyBudget(0.01);
    const int calls = speechCalls();

    const VoiceRun run = voice(QStringLiteral("harbor"), services());
    ASSERT_EQ(run.status, 0) << run.shown;
    EXPECT_EQ(run.lines.value(1), QString::fromUtf8("   The Opening: FAILED — Monthly AI budget reached — raise or clear "
                                                    "it in the sidebar Ledger to keep generating."))
        << run.shown;
    // The three sections and the 9:16 opening, whose words did not change, need no new take and so
    // are not stopped by the budget.
    EXPECT_EQ(run.lines.filter(QStringLiteral("up to date")).size(), 4) << run.shown;
    EXPECT_EQ(speechCalls(), calls);
    EXPECT_EQ(booked().size(), 4);
    // The opening keeps the take of its former words, since no new one replaced it.
    EXPECT_EQ(saved().horizontalVoiceover.trackPath, voiced.horizontalVoiceover.trackPath);
}

TEST_F(DiagVoiceTest, eachRefusalEndsWithOneLineBeforeAnyCallAndWritesNothing)
{
    // Taken before the first case, so the comparison at the end covers all of them together.
    const QByteArray before = storedBytes();
    const QString enabledKey = KeychainStore::enabledDefaultsKey(KeychainStore::Provider::elevenLabs);
    const QString voiceKey = AIControls::featureKey(AIControls::Feature::voice);
    // Each row spoils one condition and leaves the others good, so the expected line can only come
    // from that condition. A key of nothing but whitespace gets the same answer as no key.
    const struct {
        const char* name;
        QString text;
        std::optional<QString> key;
        bool providerOn;
        bool voiceOn;
        bool appRuns;
        const char* line;
    } cases[] = {
        {"app running", QStringLiteral("harbor"), kDiagKey, true, true, true,
         "FAILED: quit Quintara first — the diag and the app must not both write the store."},
        {"provider off", QStringLiteral("harbor"), kDiagKey, false, true, false,
         "FAILED: ElevenLabs is switched off in Settings (Ctrl+,)."},
        {"voice off", QStringLiteral("harbor"), kDiagKey, true, false, false,
         "FAILED: AI voiceovers are switched off in Settings (Ctrl+,)."},
        {"no key", QStringLiteral("harbor"), std::nullopt, true, true, false, "FAILED: no ElevenLabs key in the Keychain."},
        {"blank key", QStringLiteral("harbor"), QStringLiteral(" \n "), true, true, false,
         "FAILED: no ElevenLabs key in the Keychain."},
        // The store is opened by now; its launch migration (cut on beats) is not saved.
        {"no listing", QStringLiteral("Nowhere"), kDiagKey, true, true, false,
         "FAILED: no listing matching \"Nowhere\". Listings: Harbor House · Quiet Cottage"},
    };
    // Both switches are written on every pass, so a row that turns one off does not affect the
    // next.
    for (const auto& c : cases) {
        root.defaults().setBool(enabledKey, c.providerOn);
        root.defaults().setBool(voiceKey, c.voiceOn);
        // Another process holds the application's lock while it runs; this one's lock is its own.
        std::unique_ptr<QLockFile> held;
        if (c.appRuns) {
            // The lock object lives for one pass and releases the file when destroyed, so later
            // rows run as if the application were closed. A timeout of 0 means the attempt does
            // not wait.
            held = std::make_unique<QLockFile>(QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("running.lock")));
            ASSERT_TRUE(held->tryLock(0));
        }
        const VoiceRun run = voice(c.text, services(c.key));
        EXPECT_EQ(run.status, 1) << c.name;
        // Comparing the whole output also proves that nothing was printed before or after the
        // refusal.
        EXPECT_EQ(run.shown, c.line) << c.name;
    }
    EXPECT_EQ(speechCalls(), 0);
    EXPECT_TRUE(booked().isEmpty());
    EXPECT_EQ(storedBytes(), before) << "nothing is saved, the launch's migrations neither";
}
