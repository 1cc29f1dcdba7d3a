/*
 * Starts the built program with --diag-voice as a child process and checks its output, exit code,
 * speech calls and the files it leaves. SetUp seeds a temporary home with settings, a key and one
 * saved listing, and run points the child at that home through its environment. Parent and child
 * share nothing in memory: they meet in the settings file, the store, the keyring and the fake
 * speech server. The checks therefore read spending and stored bytes back from disk after a run.
 */
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "Platform/StandardFolders.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"
#include "Store/ProjectStore.h"
#include "Support/AppPaths.h"
#include "Support/RunningInstance.h"
#include "Support/SpendLedger.h"

#include "support/FakeClock.h"
#include "support/FakeSpeechService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QString kDummyVoiceKey = QStringLiteral("sk_dummy_diag_voice_key");
const QString kKeyringVoice = QStringLiteral("keyring-voice");

// "--diag-voice" run as the whole program, as a user runs it by hand, but on a home of its own:
// the store seeded there, the dummy key in the private keyring of the session the harness
// starts, and the speech service a loopback fake at the host the settings name. Nothing real
// is reached.
class DiagVoiceKeyringTest : public ::testing::Test {
protected:
    // The exit code stays -1 unless the program ends normally. The lines hold non-empty standard
    // output only; shown adds the error output and serves as the message of failed checks.
    struct Run {
        int exitCode = -1;
        QStringList lines;
        std::string shown;
    };

    void SetUp() override
    {
        if (!std::getenv("QUINTARA_PRIVATE_KEYRING"))
            GTEST_SKIP() << "Needs the private keyring session: run through ctest (keychain_tests.diag_voice).";
        // A missing keyring fails the test in CI and skips it elsewhere.
        if (const auto reason = KeychainStore::unavailableReason()) {
            if (qEnvironmentVariable("CI") == QStringLiteral("true"))
                FAIL() << "No keyring in CI: " << reason->toStdString();
            GTEST_SKIP() << "No keyring: " << reason->toStdString();
        }
        ASSERT_TRUE(home.isValid());
        // Must come before the first use of settings() or the store, as both find their folders
        // through this root.
        StandardFolders::setRootForTesting(home.path());
        ASSERT_TRUE(KeychainStore::write(kDummyVoiceKey, KeychainStore::account(KeychainStore::Provider::elevenLabs)));
        // Saved to the settings file the child will read, which is how its requests reach the
        // fake.
        settings()->setString(ElevenLabsClient::apiBaseKey, speech.base().toString());

        Project harbor = Project::make(QStringLiteral("Harbor House"), QStringLiteral("12 Harbor Lane"));
        // The voice does double duty: the program speaks the script with it, and speechCalls
        // counts requests on that voice's path.
        harbor.horizontalVoiceover.voiceID = kKeyringVoice;
        harbor.horizontalVoiceover.script = QStringLiteral("Welcome to Harbor House.");
        listing = harbor;
        ProjectStore store({AppPaths::applicationFolder(), settings().get(), std::make_shared<FakeClock>()});
        store.setProjects({harbor});
        // The store has to be on disk before the child starts, so it is saved at once, and the
        // file's existence is asserted below.
        store.saveNow();
        storeFile = store.filePath(StoreFileKind::projects);
        ASSERT_TRUE(QFile::exists(storeFile));
    }

    void TearDown() override
    {
        StandardFolders::clearRootForTesting();
        KeychainStore::remove(KeychainStore::account(KeychainStore::Provider::elevenLabs));
    }

    // The settings file the program reads, opened afresh so that its own writes are seen.
    std::shared_ptr<Defaults> settings() const
    {
        return Defaults::atFile(StandardFolders::configFolder() + QStringLiteral("/defaults.json"));
    }

    // Blocks until the child exits. The checks inside are EXPECTs because GoogleTest's ASSERT
    // macros can only be used in functions returning void.
    Run run(const QString& listingText)
    {
        Run result;
        // Found relative to the test binary, so the build tree must keep the program in src beside
        // the tests' folder.
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quintara");
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << "build the quintara target first";
        // The session's bus, and with it the private keyring, are inherited; the folders are this home's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With both display variables gone and the offscreen platform chosen, the child opens no
        // window on the desktop of whoever runs the tests.
        for (const char* unset : {"DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(unset));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // These folders must match the ones the parent derives from the root set in SetUp;
        // otherwise the child would find neither the seeded listing nor the settings.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        // OpenSSL keeps the error state of the thread that first starts it (here a worker's, at the
        // first request) for the life of the process; its frames are the library's alone.
        const QString suppressions = home.filePath(QStringLiteral("lsan.supp"));
        // Written on the first run in a home and reused by later ones. LSAN_OPTIONS matters only
        // to a program built with LeakSanitizer.
        if (QFile list(suppressions); !list.exists() && list.open(QIODevice::WriteOnly))
            list.write("leak:libcrypto.so\n");
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=%1:print_suppressions=0").arg(suppressions));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {QStringLiteral("--diag-voice"), listingText});
        // Two minutes, in milliseconds.
        EXPECT_TRUE(process.waitForFinished(120000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        result.lines = out.split('\n', Qt::SkipEmptyParts);
        result.shown = (out + QStringLiteral("--- stderr ---\n") + errors.right(4000)).toStdString();
        // A crash becomes -1, so it cannot be taken for a refusal (1) or a success (0).
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Searches the complete error output, not the last 4000 characters kept for messages, and
        // does so for each run.
        EXPECT_FALSE(out.contains(kDummyVoiceKey) || errors.contains(kDummyVoiceKey)) << "the key is never shown";
        return result;
    }

    QList<SpendEntry> booked() const
    {
        // Builds a new ledger over freshly opened settings, so entries booked by the child are
        // included.
        return SpendLedger(*settings(), QString(), std::make_shared<FakeClock>()).entries();
    }

    QByteArray storedBytes() const
    {
        QFile file(storeFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int speechCalls() { return speech.server().count(FakeSpeechService::speechPath(kKeyringVoice)); }

    QTemporaryDir home;
    FakeSpeechService speech;
    Project listing;
    QString storeFile;
};

}  // namespace

TEST_F(DiagVoiceKeyringTest, eachRefusalEndsTheRunBeforeAnyCallAndWritesNothing)
{
    // Taken once and compared after the last refusal, so a write by any of the runs would show.
    const QByteArray before = storedBytes();
    const QString enabledKey = KeychainStore::enabledDefaultsKey(KeychainStore::Provider::elevenLabs);
    const QString account = KeychainStore::account(KeychainStore::Provider::elevenLabs);
    {
        // The application's lock, held by another process while it runs.
        const std::unique_ptr<QLockFile> app = RunningInstance::claim();
        // The lock is held only within this block. Were it still held afterwards, the later runs
        // would be refused for it and never reach their own reason.
        ASSERT_TRUE(app);
        const Run ran = run(QStringLiteral("harbor"));
        EXPECT_EQ(ran.exitCode, 1) << ran.shown;
        // The whole list is compared, so the refusal must be the only line printed.
        EXPECT_EQ(ran.lines, QStringList{QString::fromUtf8(
                                 "FAILED: quit Quintara first — the diag and the app must not both write the store.")})
            << ran.shown;
    }
    settings()->setBool(enabledKey, false);
    Run ran = run(QStringLiteral("harbor"));
    EXPECT_EQ(ran.exitCode, 1) << ran.shown;
    EXPECT_EQ(ran.lines, QStringList{QStringLiteral("FAILED: ElevenLabs is switched off in Settings (Ctrl+,).")}) << ran.shown;
    // Each obstacle is removed again before the next is set up, so a refusal can have just one
    // cause.
    settings()->setBool(enabledKey, true);

    ASSERT_TRUE(KeychainStore::remove(account));
    ran = run(QStringLiteral("harbor"));
    EXPECT_EQ(ran.exitCode, 1) << ran.shown;
    EXPECT_EQ(ran.lines, QStringList{QStringLiteral("FAILED: no ElevenLabs key in the Keychain.")}) << ran.shown;
    ASSERT_TRUE(KeychainStore::write(kDummyVoiceKey, account));

    // The service is on and the key is back, so only the name can fail; the message then lists
    // what the store holds.
    ran = run(QStringLiteral("Nowhere"));
    EXPECT_EQ(ran.exitCode, 1) << ran.shown;
    EXPECT_EQ(ran.lines, QStringList{QStringLiteral("FAILED: no listing matching \"Nowhere\". Listings: Harbor House")})
        << ran.shown;

    // Counted over the four runs together.
    EXPECT_EQ(speechCalls(), 0);
    EXPECT_TRUE(booked().isEmpty());
    EXPECT_EQ(storedBytes(), before);
}

TEST_F(DiagVoiceKeyringTest, aPartIsVoicedAndBilledOnceAndARerunBillsNothing)
{
    // "harbor" is enough to find "Harbor House": part of the name matches, whatever its case.
    Run ran = run(QStringLiteral("harbor"));
    ASSERT_EQ(ran.exitCode, 0) << ran.shown;
    // The size is asserted first because the lines are then read by index.
    ASSERT_EQ(ran.lines.size(), 3) << ran.shown;
    EXPECT_EQ(ran.lines[0], QString::fromUtf8("== Harbor House · horizontal16x9: 1 part(s)"));
    EXPECT_EQ(ran.lines[1], QString::fromUtf8("   The Opening: GENERATED (billed) · 0.5s"));
    EXPECT_TRUE(ran.lines[2].startsWith(QStringLiteral("Saved. 1 part(s) billed"))) << ran.shown;
    ASSERT_EQ(speechCalls(), 1);
    // The dummy key went from the keyring to the configured host, in its one header.
    const auto requests = speech.server().requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last().headers.value("xi-api-key"), kDummyVoiceKey.toUtf8());
    const QList<SpendEntry> entries = booked();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().detail, QString::fromUtf8("Voiceover · The Opening (headless)"));
    // The entry carries the id of the listing seeded by the parent, so the id has survived being
    // saved and loaded.
    EXPECT_EQ(entries.first().projectID, listing.id);

    // A new process with no memory of the first, so "up to date" has to come from what the first
    // run saved.
    ran = run(QStringLiteral("harbor"));
    ASSERT_EQ(ran.exitCode, 0) << ran.shown;
    EXPECT_EQ(ran.lines.value(1), QStringLiteral("   The Opening: up to date")) << ran.shown;
    EXPECT_TRUE(ran.lines.last().startsWith(QStringLiteral("Saved. 0 part(s) billed"))) << ran.shown;
    // The count runs from the start of the test: still 1 means that the second run called nothing.
    EXPECT_EQ(speechCalls(), 1);
    EXPECT_EQ(booked().size(), 1);
}

TEST_F(DiagVoiceKeyringTest, aFailedPartIsPrintedBillsNothingAndTheRunStillEndsWell)
{
    speech.setSpeechReplies(kKeyringVoice, {FakeSpeechService::error(400, R"({"detail":{"message":"bad voice"}})")});
    // The listing is named by its id this time, in upper case and without braces, which must match
    // as well as a name does.
    const Run ran = run(listing.id.toString(QUuid::WithoutBraces).toUpper());
    // A part that the service rejects does not fail the run: it gets its own FAILED line and the
    // exit code stays 0, unlike the refusals, which end with 1.
    ASSERT_EQ(ran.exitCode, 0) << ran.shown;
    ASSERT_EQ(ran.lines.size(), 3) << ran.shown;
    EXPECT_TRUE(ran.lines[1].startsWith(QString::fromUtf8("   The Opening: FAILED — "))) << ran.shown;
    // The request was made but returned no speech, so nothing may be booked for it.
    EXPECT_TRUE(booked().isEmpty());
}
