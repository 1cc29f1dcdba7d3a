/*
 * Drives a real VoiceoverPanel against fake speech and language-model servers, a fake clock and a
 * temporary root. A test writes scripts into the listing, calls the panel as a button press would,
 * waits with settle until its work has ended, and then looks at three places: the status line, the
 * saved project and the spend ledger. Request counts on the fake server show whether something was
 * bought or came from the cache. The cache and the ledger last for a whole test, so later steps in
 * a test build on the takes and charges of the earlier ones.
 */
#include "Features/Inspector/Audio/VoiceoverPanel.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Features/Shared/ToolSection.h"
#include "Platform/Defaults.h"
#include "Services/LanguageModel/ClaudeConnection.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/VoiceGenerator/ElevenLabsClient.h"
#include "Services/VoiceGenerator/VoiceCache.h"
#include "Support/SpendLedger.h"
#include "Support/SpokenCaptions.h"
#include "support/AudioFixtures.h"
#include "support/FakeClock.h"
#include "support/FakeLanguageModel.h"
#include "support/MediaFixtures.h"
#include "support/FakeSpeechService.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The voice the panel uses when a test chooses none. The fake service scripts replies and counts
// requests by this id, and its name, Rachel, turns up in the take's file name.
const QString kRachel = QStringLiteral("21m00Tcm4TlvDq8ikWAM");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds speech, a ledger and a steerable key to the editor fixture, which supplies the root, the
// store, the host and the open listing. Panels are made as locals in the tests, so they are gone
// before the members their provider callbacks read.
class VoiceoverPanelTest : public EditorViewFixture {
protected:
    VoiceoverPanelTest()
    {
        clock->setAutoAdvance(true);
        // The service address comes from the defaults, so it is pointed at the fake server before
        // the editor opens or any panel exists.
        root.defaults().setString(ElevenLabsClient::apiBaseKey, speech.base().toString());
        // Ten shots fix the numbers used below: a new tour starts at shot index 4 and a new close
        // at 8.
        for (int i = 0; i < 10; ++i)
            addMedia(MediaKind::still, true);
        open();
        // The ledger can be attached only once open has made the editor. The editor gets a bare
        // pointer and the fixture keeps ownership.
        ledger = std::make_unique<SpendLedger>(root.defaults(), root.path(), clock);
        editor->actions()->setLedger(ledger.get());
    }

    AudioProviders providers()
    {
        AudioProviders given;
        // The callback reads the member at the time of the call, so a test can clear the key after
        // this and a panel will see it gone.
        given.elevenLabsKey = [this] { return key; };
        // Without this key script writing uses the free writer; the test for the paid one puts its
        // own callback in place.
        given.anthropicKey = [] { return std::optional<QString>(); };
        given.clock = clock;
        return given;
    }

    // The panel is sized but not shown. Tests therefore ask isVisibleTo(panel), which tells
    // whether a child would appear if the panel did, because isVisible would be false throughout.
    std::unique_ptr<VoiceoverPanel> panel(RenderFormat format = RenderFormat::horizontal16x9)
    {
        auto made = std::make_unique<VoiceoverPanel>(*editor, format, providers());
        made->resize(380, 1400);
        return made;
    }

    // Looks the listing up in the store on each call, so a check sees what was saved and not the
    // panel's own state. Values needed after a later write should be copied out, as the timings
    // test does with its track path. A listing that has vanished ends the test with an exception.
    const VoiceoverConfig& stored() const
    {
        for (const Project& project : store.projects())
            if (project.id == listing.id)
                return project.horizontalVoiceover;
        throw std::logic_error("listing gone");
    }

    // Entry 0 goes to the opening and entry i to sections[i - 1]. Entries beyond the existing
    // sections are ignored, and sections without an entry keep their script, so the part count has
    // to be set first. An empty list clears the opening's script.
    void writeScripts(const QStringList& scripts)
    {
        host.write(listing.id, [&](Project& project) {
            project.horizontalVoiceover.script = scripts.value(0);
            for (int i = 1; i < scripts.size() && i - 1 < project.horizontalVoiceover.sections.size(); ++i)
                project.horizontalVoiceover.sections[i - 1].script = scripts[i];
        });
    }

    // Keeps the event loop running until none of the four kinds of work is in progress, for at
    // most 20 s, and returns false if that runs out. It returns true at once when nothing was
    // started, so a test must check the outcome as well as this result.
    static bool settle(VoiceoverPanel& shown)
    {
        return QTest::qWaitFor([&] { return !shown.isGeneratingVoice() && !shown.isGeneratingScript()
                                            && !shown.isDescribing() && !shown.isImporting(); },
                               20000);
    }

    // Time is fixed, so a ledger entry stamped with clock->now() falls into the month the budget
    // test counts.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC));
    FakeSpeechService speech;
    std::optional<QString> key = QStringLiteral("eleven");
    std::unique_ptr<SpendLedger> ledger;
};

}  // namespace

TEST_F(VoiceoverPanelTest, ThreePartsAreMadeAndAVoicedPartGoesOnlyAfterTheQuestion)
{
    auto shown = panel();
    shown->requestPartCount(3);
    ASSERT_EQ(stored().sections.size(), 2);
    EXPECT_EQ(stored().sections[0].role, QStringLiteral("tour"));
    EXPECT_EQ(stored().sections[0].startAtShot, 4);
    EXPECT_EQ(stored().sections[1].startAtShot, 8);
    auto* write = shown->scriptSection()->content()->findChild<QPushButton*>();
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(write->text(), QStringLiteral("Write All Three Parts"));
    QStringList names;
    // Editors hidden for parts that are not in use may still be children of the panel, so the
    // visible ones are picked out before their names are compared.
    for (auto* edit : shown->findChildren<QPlainTextEdit*>())
        if (edit->isVisibleTo(shown.get()))
            names.append(edit->accessibleName());
    EXPECT_TRUE(names.contains(QStringLiteral("The Tour script")));
    EXPECT_TRUE(names.contains(QStringLiteral("The Close script")));

    // The track path is set straight in the project. No such file is needed, since a set path is
    // enough to make the part count as voiced.
    host.write(listing.id, [](Project& project) {
        project.horizontalVoiceover.sections[1].trackPath = QStringLiteral("/takes/close.mp3");
        project.horizontalVoiceover.script = QStringLiteral("Opening words");
    });
    shown->requestPartCount(1);
    ASSERT_NE(shown->removalConfirmation(), nullptr);
    EXPECT_EQ(shown->pendingPartCount(), 1);
    // The answer is given by clicking the real button, found by its text. The short wait
    // afterwards lets queued events run before the project is looked at.
    for (QAbstractButton* button : shown->removalConfirmation()->buttons())
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    QTest::qWait(0);
    EXPECT_EQ(stored().sections.size(), 2);
    // Cancelling must also drop the remembered count, or a later answer could apply a request the
    // user gave up.
    EXPECT_EQ(shown->pendingPartCount(), std::nullopt);

    // The question is asked anew and its box fetched again, because the first box was answered and
    // its pointer should not be reused.
    shown->requestPartCount(1);
    QMessageBox* ask = shown->removalConfirmation();
    ASSERT_NE(ask, nullptr);
    for (QAbstractButton* button : ask->buttons())
        if (button->text() == QStringLiteral("Remove"))
            button->click();
    QTest::qWait(0);
    EXPECT_TRUE(stored().sections.isEmpty());
    // Going down to one part removes the sections but leaves the opening's text alone.
    EXPECT_EQ(stored().script, QStringLiteral("Opening words"));
}

TEST_F(VoiceoverPanelTest, TheFreeWriterFillsEveryPartAndBillsNothing)
{
    auto shown = panel();
    shown->requestPartCount(3);
    shown->writeScripts();
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->status(), QStringLiteral("All 3 parts written."));
    EXPECT_FALSE(stored().script.isEmpty());
    EXPECT_FALSE(stored().sections[0].script.isEmpty());
    EXPECT_FALSE(stored().sections[1].script.isEmpty());
    EXPECT_TRUE(ledger->entries().isEmpty());
}

TEST_F(VoiceoverPanelTest, VoicingBooksEachNewTakeAndASecondPressIsFree)
{
    auto shown = panel();
    shown->requestPartCount(3);
    // Three emoji joined by two zero-width joiners. As text it is 8 UTF-16 units, so billing by
    // QString length would count this script as 20 characters instead of 13.
    const QString emoji = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    writeScripts({QStringLiteral("Welcome home."), QStringLiteral("The kitchen ") + emoji, QStringLiteral("Call today.")});
    shown->pressGenerate();
    // The busy state must be set by the time the press returns. Otherwise settle would find
    // nothing running and the checks after it would come too early.
    EXPECT_TRUE(shown->isGeneratingVoice());
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->status(), QStringLiteral("3 parts ready.")) << shown->status().value_or("").toStdString();
    EXPECT_FALSE(shown->statusIsError());

    ASSERT_TRUE(stored().trackPath);
    EXPECT_TRUE(stored().trackPath->startsWith(VoiceCache::directory() + u'/'));
    // The file name is built from voice, tone and part, and the cache key follows the last space.
    EXPECT_TRUE(QFileInfo(*stored().trackPath).fileName().startsWith(
        QStringLiteral("VO Rachel \u00B7 Warm & inviting \u00B7 The Opening ")));
    // The spoken reply carried word timings, and they have to be saved beside the track where
    // SpokenCaptions finds them.
    EXPECT_TRUE(SpokenCaptions::load(*stored().trackPath));
    ASSERT_TRUE(stored().sections[1].trackPath);
    EXPECT_TRUE(stored().sections[1].trackPath->contains(QStringLiteral("The Close")));

    ASSERT_EQ(ledger->entries().size(), 3);
    EXPECT_EQ(ledger->entries()[0].detail, QStringLiteral("Voiceover \u00B7 The Opening"));
    // "Welcome home." has 13 characters, so at 0.30 USD per 1000 the charge is 0.0039 USD.
    EXPECT_DOUBLE_EQ(ledger->entries()[0].amountUSD, 13 / 1000.0 * 0.30);
    // The emoji is one character of the bill.
    EXPECT_DOUBLE_EQ(ledger->entries()[1].amountUSD, 13 / 1000.0 * 0.30);
    EXPECT_EQ(ledger->entries()[2].provider, SpendProvider::elevenLabs);
    EXPECT_TRUE(ledger->entries()[2].isEstimate);

    // The count is remembered because a run that wrongly bought again could still end with the
    // same status text or ledger length.
    const int requests = speech.server().count(FakeSpeechService::speechPath(kRachel));
    shown->pressGenerate();
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->status(), QStringLiteral("Every part is already up to date."));
    EXPECT_EQ(ledger->entries().size(), 3);
    EXPECT_EQ(speech.server().count(FakeSpeechService::speechPath(kRachel)), requests);

    // Back to a script voiced before: found in the cache, not paid again.
    writeScripts({QStringLiteral("Welcome back."), QStringLiteral("The kitchen ") + emoji, QStringLiteral("Call today.")});
    shown->pressGenerate();
    ASSERT_TRUE(settle(*shown));
    writeScripts({QStringLiteral("Welcome home."), QStringLiteral("The kitchen ") + emoji, QStringLiteral("Call today.")});
    shown->pressGenerate();
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->status(), QStringLiteral("1 part ready \u2014 all from cache, nothing billed."));
    EXPECT_EQ(ledger->entries().size(), 4);
}

TEST_F(VoiceoverPanelTest, ATakeWhoseReplyCarriedNoAlignmentIsBoughtOnceAndOnlyAMissingTimingsFileBuysItAgain)
{
    // The service answers without alignment: the take's timings file is written empty.
    speech.setSpeechReplies(kRachel, {FakeSpeechService::speech(FakeSpeechService::audio())});
    writeScripts({QStringLiteral("Welcome home.")});
    auto first = panel();
    first->pressGenerate();
    ASSERT_TRUE(settle(*first));
    ASSERT_TRUE(stored().trackPath);
    const QString track = *stored().trackPath;
    // The optional holds an empty list here. That differs from no value at all: the empty list
    // records that the service gave no timings, and it keeps the take from being bought again.
    EXPECT_EQ(SpokenCaptions::load(track), QList<WordTiming>());
    const int bought = speech.server().count(FakeSpeechService::speechPath(kRachel));
    const qsizetype billed = ledger->entries().size();
    EXPECT_EQ(bought, 1);

    // Looks for the note by the start of its text and reports whether it would be visible, since
    // the label may exist while hidden.
    const auto noteShown = [](VoiceoverPanel& shown) {
        for (const QLabel* label : shown.findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("This narration predates word timings")))
                return label->isVisibleTo(&shown);
        return false;
    };
    // A new panel has to work from the saved listing and the files on disk, with nothing
    // remembered from the first run.
    auto shown = panel();
    EXPECT_TRUE(noteShown(*shown)) << "the track still cannot caption itself";
    shown->pressGenerate();
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->status(), QStringLiteral("Every part is already up to date.")) << shown->status().value_or("").toStdString();
    EXPECT_EQ(speech.server().count(FakeSpeechService::speechPath(kRachel)), bought);
    EXPECT_EQ(ledger->entries().size(), billed);

    // Away from the take and back: the cached take is reused, its empty timings and all.
    writeScripts({QStringLiteral("Welcome back.")});
    shown->pressGenerate();
    ASSERT_TRUE(settle(*shown));
    writeScripts({QStringLiteral("Welcome home.")});
    shown->pressGenerate();
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->status(), QStringLiteral("1 part ready \u2014 all from cache, nothing billed."));
    EXPECT_EQ(stored().trackPath, track);
    // The request for "Welcome back." is the single addition; returning to the first script sent
    // none.
    EXPECT_EQ(speech.server().count(FakeSpeechService::speechPath(kRachel)), bought + 1) << "only the other script";

    // A timings file that is gone counts as none: the take is asked for again, with its timings.
    speech.setSpeechReplies(kRachel, {FakeSpeechService::spokenHiYou()});
    // Removing the file turns "known to have no timings" into "not known", which makes the same
    // script, voice and key count as out of date.
    ASSERT_TRUE(QFile::remove(SpokenCaptions::sidecarPath(track)));
    shown->pressGenerate();
    ASSERT_TRUE(settle(*shown));
    // The wording without the cache remark shows that this take was paid for, in line with the
    // second extra request.
    EXPECT_EQ(shown->status(), QStringLiteral("1 part ready.")) << shown->status().value_or("").toStdString();
    EXPECT_EQ(speech.server().count(FakeSpeechService::speechPath(kRachel)), bought + 2);
    ASSERT_TRUE(stored().trackPath);
    // value_or makes a file that is absent and one that is empty fail alike, so this passes only
    // with real timings.
    EXPECT_FALSE(SpokenCaptions::load(*stored().trackPath).value_or(QList<WordTiming>()).isEmpty());
    EXPECT_FALSE(noteShown(*shown));
}

// Each case runs a narration of two parts through a list of prepared replies. A part that fails
// gets neither a track nor a charge, while one that succeeded before it keeps both, so the number
// of voiced parts also predicts the new ledger entries and whether the status is an error.
TEST_F(VoiceoverPanelTest, ProviderFailuresAreToldAndEarlierPartsKept)
{
    struct Case {
        const char* name;
        QList<FakeHttpServer::Reply> replies;
        QString status;  // empty: any error
        int voiced;      // parts of two with a track afterwards
    };
    // In the last case two parts and one retry need three requests, though two replies are listed.
    // The request after the list is still answered with speech, and the 429 leaves no charge
    // behind. In the base64 case the reply arrives but its audio cannot be decoded, so nothing is
    // booked.
    const Case cases[] = {
        {"missing permission", {FakeSpeechService::missingPermissions()},
         QStringLiteral("This ElevenLabs key can't generate voiceovers"), 0},
        {"server error on the second part",
         {FakeSpeechService::spokenHiYou(), FakeSpeechService::error(500, R"({"detail":"boom"})")}, {}, 1},
        {"bad base64", {FakeSpeechService::rawSpeech("***not base64***")}, {}, 0},
        {"rate limited, then spoken", {FakeSpeechService::error(429, R"({"detail":"slow down"})"),
                                       FakeSpeechService::spokenHiYou()}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a fresh config, so no track from the case before is counted as
        // voiced.
        host.write(listing.id, [](Project& project) {
            project.horizontalVoiceover = VoiceoverConfig();
            project.horizontalVoiceover.sections = {VOSection{QUuid::createUuid(), QStringLiteral("close"), {}, {}, 9}};
        });
        // The case name is part of both scripts. With equal texts a later case could take its
        // audio from the cache and never reach the prepared failure.
        writeScripts({QStringLiteral("Opening %1").arg(c.name), QStringLiteral("Close %1").arg(c.name)});
        speech.setSpeechReplies(kRachel, c.replies);
        // The ledger is shared by the cases, so the difference is compared and not the total.
        const qsizetype before = ledger->entries().size();
        auto shown = panel();
        shown->generateAllVoices();
        ASSERT_TRUE(settle(*shown));
        const int voiced = int(stored().trackPath.has_value()) + int(stored().sections[0].trackPath.has_value());
        EXPECT_EQ(voiced, c.voiced);
        EXPECT_EQ(ledger->entries().size() - before, c.voiced);
        EXPECT_EQ(shown->statusIsError(), c.voiced < 2);
        if (!c.status.isEmpty()) {
            EXPECT_TRUE(shown->status().value_or(QString()).startsWith(c.status)) << shown->status()->toStdString();
        }
    }
}

TEST_F(VoiceoverPanelTest, ASlowServiceHoldsOneRunThatAsksOnceAndBillsNothingWhileItWaits)
{
    writeScripts({QStringLiteral("Welcome home.")});
    speech.setSpeechReplies(kRachel, {FakeHttpServer::Reply::hanging()});
    auto shown = panel();
    shown->pressGenerate();
    // Waits until the request has reached the server, so the checks below describe a run that is
    // really waiting for its answer and not one still being prepared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return speech.server().count(FakeSpeechService::speechPath(kRachel)) == 1; }, 10000));
    EXPECT_TRUE(shown->isGeneratingVoice());
    bool busyShown = false;
    for (const QPushButton* button : shown->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Generating\u2026"))
            busyShown = !button->isEnabled();
    EXPECT_TRUE(busyShown) << "the button says it is busy and takes no second press";
    // A press that reaches the panel anyway starts nothing more.
    shown->pressGenerate();
    shown->generateAllVoices();
    // Gives a second request time to arrive; a count taken straight after the presses could miss
    // it.
    QTest::qWait(200);
    EXPECT_EQ(speech.server().count(FakeSpeechService::speechPath(kRachel)), 1);
    // The charge is booked when a take has come back, not when it is asked for.
    EXPECT_TRUE(ledger->entries().isEmpty());
    EXPECT_FALSE(stored().trackPath);
    // The panel may go while its request still waits; the late answer finds nobody to write to.
}

TEST_F(VoiceoverPanelTest, GatesStopARunBeforeAnyRequest)
{
    writeScripts({QStringLiteral("Welcome home.")});
    {
        // A budget of 1.0 with 1.0 spent counts as reached, so equality already stops the run. The
        // entry belongs to another provider, which shows that the budget covers spending as a
        // whole.
        ledger->setMonthlyBudget(1.0);
        ledger->append({QUuid::createUuid(), listing.id, SpendProvider::fal, QStringLiteral("clip"), 1.0,
                        clock->now(), false, {}});
        auto shown = panel();
        shown->pressGenerate();
        EXPECT_EQ(shown->status(), QStringLiteral("Monthly AI budget reached \u2014 raise or clear it in the sidebar "
                                                  "Ledger to keep generating."));
        EXPECT_TRUE(shown->statusIsError());
        EXPECT_FALSE(shown->isGeneratingVoice());
        // Each block puts its setting back so that the next one meets its own gate and not this
        // one. The key is cleared last because it is not restored.
        ledger->setMonthlyBudget(std::nullopt);
    }
    {
        root.defaults().setBool(KeychainStore::enabledDefaultsKey(KeychainStore::Provider::elevenLabs), false);
        auto shown = panel();
        shown->pressGenerate();
        EXPECT_TRUE(shown->status().value_or(QString()).startsWith(QStringLiteral("ElevenLabs is switched off")));
        root.defaults().setBool(KeychainStore::enabledDefaultsKey(KeychainStore::Provider::elevenLabs), true);
    }
    {
        key.reset();
        auto shown = panel();
        shown->pressGenerate();
        ASSERT_TRUE(settle(*shown));
        EXPECT_EQ(shown->status(), QStringLiteral("No ElevenLabs API key is set. Add one in Settings (Ctrl+,) to "
                                                  "generate voiceovers."));
    }
    // Counted once at the end, so it covers the three blocks together.
    EXPECT_EQ(speech.server().count(FakeSpeechService::speechPath(kRachel)), 0);
}

TEST_F(VoiceoverPanelTest, AnImportedTrackIsCopiedUnchangedMeasuredAndWarnedAbout)
{
    // Two shots leave a short film, so a minute of narration runs long.
    host.write(listing.id, [](Project& project) {
        // Two of the ten shots stay in the cut, and one selected format means the warning can name
        // only 16:9.
        project.horizontalCut->resize(2);
        project.verticalCut->resize(2);
        project.renderFormats = {RenderFormat::horizontal16x9};
    });
    const QString wav = AudioFixtures::writeWav(root.filePath(QStringLiteral("in/Take one")),
                                                AudioFixtures::Tone{.seconds = 60, .sampleRate = 8000, .channels = 1});
    ASSERT_FALSE(wav.isEmpty());
    auto shown = panel();
    shown->importFile(wav);
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->status(), QStringLiteral("Imported Take one."));
    ASSERT_TRUE(stored().trackPath);
    const QFileInfo copy(*stored().trackPath);
    EXPECT_EQ(copy.path(), VoiceCache::directory());
    EXPECT_TRUE(copy.fileName().startsWith(QStringLiteral("imported-")));
    // The copy is named mp3 although the bytes are WAV, and the next check shows that nothing was
    // converted. The suffix of an imported track therefore says nothing about its content.
    EXPECT_EQ(copy.suffix(), QStringLiteral("mp3"));
    EXPECT_EQ(bytesOf(copy.filePath()), bytesOf(wav));

    // The length is measured separately from the import and can arrive after it has settled, so it
    // gets a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->voiceoverDuration().has_value(); }, 10000));
    EXPECT_NEAR(*shown->voiceoverDuration(), 60.0, 0.1);
    const auto warning = shown->voiceoverWarning();
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->startsWith(QStringLiteral("Voiceover is 60s")));
    EXPECT_TRUE(warning->contains(QStringLiteral("16:9 (YouTube/MLS)")));
    bool noteShown = false;
    for (QLabel* label : shown->findChildren<QLabel*>())
        if (label->isVisibleTo(shown.get()) && label->text().startsWith(QStringLiteral("Imported audio has no word")))
            noteShown = true;
    EXPECT_TRUE(noteShown);

    // Part 0 is the opening. Detaching its track clears the length and the warning at once, with
    // no wait, but leaves the copied file in the cache folder.
    shown->setPartTrack(0, std::nullopt);
    EXPECT_EQ(shown->voiceoverDuration(), std::nullopt);
    EXPECT_EQ(shown->voiceoverWarning(), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(copy.filePath()));

    shown->importFile(root.filePath(QStringLiteral("in/missing.wav")));
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->status(), QStringLiteral("Couldn't import that file."));
    // A failed import must not leave a path to a file that was never copied.
    EXPECT_EQ(stored().trackPath, std::nullopt);
}

TEST_F(VoiceoverPanelTest, ClaudeWritesFromThePhotosAndSectionedRepliesLandByRole)
{
    FakeLanguageModel claude;
    // Set before the panel is made, so its requests go to the fake server.
    root.defaults().setString(ClaudeConnection::baseKey, claude.server().baseUrl());
    // Three readable photos in the cuts, ahead of the listing's unreadable ones.
    host.write(listing.id, [&](Project& project) {
        QList<ProjectPhoto> photos;
        for (int i = 0; i < 3; ++i)
            photos.append(ProjectPhoto::make(MediaFixtures::writeJpeg(root.filePath(QStringLiteral("shots/%1.jpg").arg(i)),
                                                                      QSize(64, 48)),
                                             MediaKind::still));
        project.photos = photos;
        // The cut is emptied first and then filled with the new ids, since the old ones refer to
        // photos that were just replaced.
        project.horizontalCut = QList<QUuid>();
        for (const ProjectPhoto& photo : photos)
            project.horizontalCut->append(photo.id);
    });
    AudioProviders given = providers();
    given.anthropicKey = [] { return std::optional<QString>(FakeLanguageModel::testKey); };
    auto shown = std::make_unique<VoiceoverPanel>(*editor, RenderFormat::horizontal16x9, given);
    shown->setScriptEngine(NarrationParts::ScriptEngine::claude);

    claude.setMessageReply(FakeLanguageModel::answer({QStringLiteral("A bright welcome.")}));
    shown->writeScripts();
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->status(), QStringLiteral("Script written from 3 photos."));
    EXPECT_EQ(stored().script, QStringLiteral("A bright welcome."));
    // One request carried three pictures, which matches the three readable photos and the number
    // in the status line.
    EXPECT_EQ(claude.imageCounts(), QList<int>{3});
    ASSERT_EQ(ledger->entries().size(), 1);
    EXPECT_EQ(ledger->entries()[0].detail, QStringLiteral("Photo-aware script"));
    // A script has a flat charge of 0.15 USD here, unlike a voiced take, which is charged by its
    // characters.
    EXPECT_DOUBLE_EQ(ledger->entries()[0].amountUSD, 0.15);

    shown->requestPartCount(3);
    // The close gets a known text beforehand, so a run that emptied or overwrote it would show.
    host.write(listing.id, [](Project& project) { project.horizontalVoiceover.sections[1].script = QStringLiteral("Old close"); });
    // A line of === separates the parts, and they are assigned in the order opening, tour, close.
    // Two pieces for three parts leave the close without a text.
    claude.setMessageReply(FakeLanguageModel::answer({QStringLiteral("New opening\n===\nNew tour")}));
    shown->writeScripts();
    ASSERT_TRUE(settle(*shown));
    // A short reply says so and leaves the part it did not write as it was.
    EXPECT_EQ(shown->status(), QStringLiteral("2 of 3 parts written."));
    EXPECT_EQ(stored().script, QStringLiteral("New opening"));
    EXPECT_EQ(stored().sections[0].script, QStringLiteral("New tour"));
    EXPECT_EQ(stored().sections[1].script, QStringLiteral("Old close"));
    ASSERT_EQ(ledger->entries().size(), 2);
    EXPECT_EQ(ledger->entries()[1].detail, QStringLiteral("Sectioned script"));

    // After a server error the scripts stay as the last good run left them and the ledger stays at
    // 2 entries, so a failed call is not billed.
    claude.setMessageReply(FakeLanguageModel::error(500, QStringLiteral("overloaded")));
    shown->writeScripts();
    ASSERT_TRUE(settle(*shown));
    EXPECT_TRUE(shown->statusIsError());
    EXPECT_EQ(stored().script, QStringLiteral("New opening"));
    EXPECT_EQ(ledger->entries().size(), 2);
}
