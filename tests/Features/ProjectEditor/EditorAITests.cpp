/*
 * Runs the editor's AI actions (smart trim, walkthrough order and camera moves) with the model's
 * calls replaced by scripted functions or a loopback server. A test sets up the listing and the
 * script, starts an action, waits for the busy flag or message in the editor's state to clear,
 * then checks three places: the listing, the spend ledger, and the toast or error. Scripted
 * in-point calls can block and are counted while they run, so tests can stop them midway. Scripts
 * must be in place before a run starts, because each call takes its step by its position in the
 * run.
 */
#include "Features/ProjectEditor/EditorAI.h"

#include "EditorViewFixture.h"
#include "Features/ProjectEditor/EditorActions.h"
#include "Features/ProjectEditor/MasterOrder.h"
#include "Features/ProjectEditor/ProjectEditorView.h"
#include "Models/Listing/CameraMovePreset.h"
#include "Services/LanguageModel/ClaudeOrderer.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeLanguageModel.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using StoreFixtures::drain;
using StoreFixtures::waitUntil;

namespace {

// A keyless smart trim and a keyless reorder are both expected to give this same sentence.
const QString missingKeyText = QStringLiteral("Add an Anthropic API key in Settings to describe photos.");

// The editor with a ledger, and a model whose in-points are scripted per call: a number, an
// error, or a wait until stopped. It records the windows it was asked for and how many calls
// ran at once at most.
class EditorAITest : public EditorViewFixture {
protected:
    // The three helpers below each set exactly one outcome. The scripted call looks at hangs
    // first, then error, and then reads the in-point without a check, so a Script with nothing set
    // must not be used.
    struct Script {
        std::optional<double> in;
        std::optional<ClaudeError> error;
        bool hangs = false;
    };
    static Script answer(double in) { return Script{in, std::nullopt, false}; }
    static Script failing(ClaudeError error) { return Script{std::nullopt, error, false}; }
    static Script hanging() { return Script{std::nullopt, std::nullopt, true}; }

    EditorAITest()
    {
        // The editor must be open before its actions can be given the ledger.
        open();
        editor->actions()->setLedger(&ledger);
    }

    // Appends a video both to the photos and to the horizontal cut, since smart trim works through
    // the cut. Without a trimLength the clip takes its length from the cut's style. The running
    // number keeps paths distinct, so a duration can be set for one clip alone.
    QUuid addClip(std::optional<double> trimLength = std::nullopt, std::optional<double> duration = std::nullopt)
    {
        ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/media/clip%1.mov").arg(count++), MediaKind::video);
        item.clip.trimLength = trimLength;
        if (duration)
            durations.insert(item.path, *duration);
        host.write(listing.id, [&](Project& project) {
            project.photos.append(item);
            project.horizontalCut->append(item.id);
        });
        return item.id;
    }

    // With keyed false the connection itself fails, so no later call of the model should be
    // reached. The functions capture the fixture and must not run after it is gone.
    EditorAI::Model scripted(bool keyed = true)
    {
        EditorAI::Model model;
        model.connect = [keyed]() -> std::expected<ClaudeConnection, ClaudeError> {
            if (!keyed)
                return std::unexpected(ClaudeError::of(ClaudeError::Kind::missingKey));
            return ClaudeConnection{};
        };
        model.inPoint = [this](const QString&, double length, const ClaudeConnection&, std::stop_token stop)
            -> std::expected<double, ClaudeError> {
            // The count includes this call, so a run that asks for one clip at a time leaves a
            // peak of 1.
            const int now = ++running;
            maxRunning = std::max(maxRunning.load(), now);
            Script step;
            {
                std::lock_guard lock(mutex);
                // Appending first makes size() - 1 this call's index: the first call finds size 1
                // and takes step 0. Calls past the end of the script answer 1.0. The lock keeps
                // the window and its step together if calls overlap.
                windows.append(length);
                step = steps.value(windows.size() - 1, answer(1.0));
            }
            // Only a stop request ends this wait, so a hanging step in a test that never stops the
            // run would block for good.
            while (step.hangs && !stop.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Lowered on every path before returning, so a test can wait for 0 to know the call
            // has left its loop.
            --running;
            if (step.hangs)
                return std::unexpected(ClaudeError::of(ClaudeError::Kind::cancelled));
            if (step.error)
                return std::unexpected(*step.error);
            return *step.in;
        };
        // The real orderer is used here; the walkthrough tests swap only the connection beneath
        // it.
        model.order = ClaudeOrderer::suggestOrder;
        model.duration = [this](const QString& path, std::stop_token) { return durations.value(path, 60.0); };
        return model;
    }

    const ProjectPhoto& item(const QUuid& id) const
    {
        // The id must belong to an item still in the listing, since the search result is
        // dereferenced unchecked. Don't hold the reference across a host.write that changes the
        // photos.
        return *std::ranges::find(host.listing()->photos, id, &ProjectPhoto::id);
    }

    QStringList details() const
    {
        // Collecting the details also checks what every booking shares: an estimated $0.15,
        // charged to Anthropic, for this listing. Tests then need to compare only the detail texts
        // and their number.
        QStringList found;
        for (const SpendEntry& entry : ledger.entries()) {
            EXPECT_EQ(entry.amountUSD, 0.15);
            EXPECT_TRUE(entry.isEstimate);
            EXPECT_EQ(entry.provider, SpendProvider::anthropic);
            EXPECT_EQ(entry.projectID, listing.id);
            found.append(entry.detail);
        }
        return found;
    }

    // Also true before any run, so a wait on it means something only because runSmartTrim() raises
    // the flag before it returns.
    bool settled() const { return !editor->state().isSmartTrimming; }

    SpendLedger ledger{root.defaults(), root.path(), std::make_shared<FakeClock>()};
    int count = 0;
    std::mutex mutex;
    QList<Script> steps;
    QList<double> windows;
    QHash<QString, double> durations;  // by path; 60 s unless set
    std::atomic<int> running = 0;
    std::atomic<int> maxRunning = 0;
};

}  // namespace

TEST_F(EditorAITest, smartTrimSetsEveryClipsStartInTurnBooksEachAndSaysSo)
{
    // The clip length for items without their own: the first clip asks for a window of 4 and the
    // other two for 6.
    host.write(listing.id, [](Project& project) { project.horizontalStyle.clipDuration = 6; });
    const QUuid own = addClip(4);
    const QUuid plain = addClip();
    const QUuid third = addClip();
    steps = {answer(2.5), answer(0.0), answer(1.25)};
    EditorAI ai(*editor, scripted());
    ai.runSmartTrim();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));

    EXPECT_EQ(windows, QList<double>({4, 6, 6}));
    // A peak of 1 shows that no clip was asked for before the one ahead of it had been answered.
    EXPECT_EQ(maxRunning.load(), 1);
    EXPECT_EQ(item(own).clip.trimStart, 2.5);
    // Trimming moves the start only; the clip's own length stays.
    EXPECT_EQ(item(own).clip.trimLength, 4);
    EXPECT_EQ(item(plain).clip.trimStart, 0);
    EXPECT_EQ(item(third).clip.trimStart, 1.25);
    EXPECT_EQ(details(), QStringList(3, EditorAI::smartTrimDetail));
    EXPECT_EQ(editor->state().trimDone, 3);
    EXPECT_EQ(editor->state().aiToast, QStringLiteral("Smart-trimmed 3 clips."));
    EXPECT_EQ(EditorAI::trimmedToast(1), QStringLiteral("Smart-trimmed 1 clip."));
}

TEST_F(EditorAITest, aClipWithNoChoiceToMakeIsNotSentOrBookedAndAnUnreadableOneKeepsItsStart)
{
    // A 4 s cut from 4.05 s leaves only 0.05 s to slide in, too little to ask about, while 4.2 s
    // leaves 0.2 s and is sent. A duration of 0 stands for a file that cannot be read.
    const QUuid shortClip = addClip(4, 4.05);
    const QUuid unreadable = addClip(4, 0);
    const QUuid asked = addClip(4, 4.2);
    host.write(listing.id, [&](Project& project) {
        // A start other than 0 separates the outcomes: the short clip is reset to 0, the
        // unreadable one keeps 0.7.
        for (ProjectPhoto& item : project.photos)
            item.clip.trimStart = 0.7;
    });
    // One step is enough: the first two clips never reach the model, so the third clip's call is
    // the first and takes it.
    steps = {answer(0.1)};
    EditorAI ai(*editor, scripted());
    ai.runSmartTrim();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(windows.size(), 1);
    EXPECT_EQ(item(shortClip).clip.trimStart, 0);
    EXPECT_EQ(item(unreadable).clip.trimStart, 0.7);
    EXPECT_EQ(item(asked).clip.trimStart, 0.1);
    EXPECT_EQ(details(), QStringList({EditorAI::smartTrimDetail}));
    // The toast counts the clips handled, not the calls: three here, with a single booking.
    EXPECT_EQ(editor->state().aiToast, QStringLiteral("Smart-trimmed 3 clips."));
}

TEST_F(EditorAITest, aFailingClipStopsTheRunAndKeepsWhatWasDone)
{
    const QUuid first = addClip();
    const QUuid second = addClip();
    const QUuid third = addClip();
    // The third answer must stay unused. If the run went on after the error, the last clip would
    // start at 2.0 and three windows would be recorded.
    steps = {answer(3.0), failing(ClaudeError::http(500, QStringLiteral("overloaded"))), answer(2.0)};
    EditorAI ai(*editor, scripted());
    ai.runSmartTrim();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));

    EXPECT_EQ(item(first).clip.trimStart, 3.0);
    EXPECT_EQ(item(second).clip.trimStart, 0);
    EXPECT_EQ(item(third).clip.trimStart, 0);
    EXPECT_EQ(windows.size(), 2);
    // Only the clip that was answered is booked; the failed call costs nothing.
    EXPECT_EQ(details(), QStringList({EditorAI::smartTrimDetail}));
    EXPECT_EQ(editor->state().aiError, ClaudeError::http(500, QStringLiteral("overloaded")).description());
    EXPECT_FALSE(editor->state().aiToast);
}

TEST_F(EditorAITest, withoutAKeyOrAnyClipNothingIsAskedOrBooked)
{
    EditorAI idle(*editor, scripted());
    idle.runSmartTrim();  // no clip in the cut
    // Checked without waiting, because an empty cut must not start a run at all.
    EXPECT_FALSE(editor->state().isSmartTrimming);

    addClip();
    // Now there is a clip, so the run starts and ends at the connection: an error is shown, but no
    // window is recorded.
    EditorAI ai(*editor, scripted(false));
    ai.runSmartTrim();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(editor->state().aiError, missingKeyText);
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_TRUE(ledger.entries().isEmpty());
    EXPECT_FALSE(editor->state().aiToast);
}

TEST_F(EditorAITest, aClipRemovedWhileAskedIsBookedButNotWrittenAndOneRemovedBeforeIsSkipped)
{
    const QUuid asked = addClip();
    const QUuid skipped = addClip();
    steps = {hanging()};
    auto ai = std::make_unique<EditorAI>(*editor, scripted());
    ai->runSmartTrim();
    // Waits until the call is really in flight; otherwise the editor's AI could go before there
    // was anything to stop.
    ASSERT_TRUE(waitUntil([&] { return running.load() == 1; }));
    host.write(listing.id, [&](Project& project) {
        project.photos.removeIf([&](const ProjectPhoto& item) { return item.id == asked || item.id == skipped; });
    });
    // The editor going away stops the call: nothing is booked for it.
    ai.reset();
    ASSERT_TRUE(waitUntil([&] { return running.load() == 0; }));
    // Lets the remaining tasks and queued work finish first, so a late booking or error would be
    // there to see when the checks run.
    Tasks::shared().waitForAll();
    drain();
    EXPECT_TRUE(ledger.entries().isEmpty());
    EXPECT_FALSE(editor->state().aiError);
    // The flag lives in the editor's state, which outlives the EditorAI, so it is put back to idle
    // before the next run.
    editor->editState([](EditorState& state) { state.isSmartTrimming = false; });

    // Answered after its clip went: booked and counted, nothing written; the next one is skipped.
    const QUuid gone = addClip();
    const QUuid before = addClip();
    // With no steps, every call answers 1.0. Clearing the windows also restarts the step index at
    // 0.
    steps.clear();
    windows.clear();
    EditorAI again(*editor, scripted());
    again.runSmartTrim();
    // Written after the run has started but before the test waits, so the run meets a clip that
    // was in the cut and is now gone. It is neither asked for nor counted, which leaves one
    // booking and trimDone at 1.
    host.write(listing.id, [&](Project& project) {
        project.photos.removeIf([&](const ProjectPhoto& item) { return item.id == before; });
    });
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(details(), QStringList({EditorAI::smartTrimDetail}));
    EXPECT_EQ(editor->state().trimDone, 1);
    EXPECT_EQ(editor->state().aiToast, QStringLiteral("Smart-trimmed 1 clip."));
    (void)gone;
}

// The walkthrough order against the hosted model's loopback fake.
class WalkthroughTest : public EditorAITest {
protected:
    WalkthroughTest()
    {
        host.write(listing.id, [&](Project& project) {
            for (const char* name : {"a", "b", "c", "d"})
                project.photos.append(ProjectPhoto::make(
                    MediaFixtures::writeJpeg(root.path() + "/" + name + ".jpg", QSize(64, 48)), MediaKind::still));
        });
        // A copy taken before any run, used both to trace the new order and to show that a failed
        // run changed nothing.
        original = host.listing()->photos;
    }

    // Takes the scripted model and replaces only its connection, so the real orderer sends its
    // request to the fake server.
    EditorAI::Model hosted()
    {
        EditorAI::Model model = scripted();
        model.connect = [this]() -> std::expected<ClaudeConnection, ClaudeError> {
            return fake.connection(FakeLanguageModel::testKey, std::chrono::milliseconds(5000));
        };
        return model;
    }

    // Wraps the positions as the model's answer text: order({3, 1}) replies with {"order":[3,1]}.
    static FakeHttpServer::Reply order(const QJsonArray& positions)
    {
        return FakeLanguageModel::answer(
            {QString::fromUtf8(QJsonDocument(QJsonObject{{"order", positions}}).toJson(QJsonDocument::Compact))});
    }

    bool idle() const { return !editor->state().aiBusyMessage; }

    FakeLanguageModel fake;
    QList<ProjectPhoto> original;
};

TEST_F(WalkthroughTest, theProposalIsAppliedWithItemsItLeftOutBehindAndBookedOnce)
{
    // Positions count from 0, so 3 and 1 pick d and b. The items left out, a and c, follow in
    // their old order, giving d, b, a, c.
    fake.setMessageReply(order({3, 1}));
    EditorAI ai(*editor, hosted());
    ai.reorderWithAI();
    // Set before the call returns, so the wait for idle() below cannot pass before the run has
    // begun.
    EXPECT_EQ(editor->state().aiBusyMessage, EditorAI::walkthroughBusy);
    ASSERT_TRUE(waitUntil([&] { return idle(); }));

    const QList<ProjectPhoto>& now = host.listing()->photos;
    ASSERT_EQ(now.size(), 4);
    EXPECT_EQ(now[0].id, original[3].id);
    EXPECT_EQ(now[1].id, original[1].id);
    EXPECT_EQ(now[2].id, original[0].id);
    EXPECT_EQ(now[3].id, original[2].id);
    EXPECT_EQ(host.listing()->photoSortLabel, MasterOrder::walkthroughLabel);
    EXPECT_EQ(details(), QStringList({EditorAI::walkthroughDetail}));
    EXPECT_FALSE(editor->state().aiToast);
    EXPECT_FALSE(editor->state().aiError);
}

TEST_F(WalkthroughTest, aRefusedOrStoppedRequestChangesAndBooksNothing)
{
    struct Case {
        const char* name;
        FakeHttpServer::Reply reply;
    };
    // Three replies are HTTP errors. The last is an answer whose JSON breaks off inside the array,
    // so there is no order to read from it.
    const QList<Case> cases = {
        {"401", FakeLanguageModel::error(401, "invalid x-api-key", "authentication_error")},
        {"429", FakeLanguageModel::rateLimited()},
        {"500", FakeLanguageModel::error(500, "boom")},
        {"cut off", FakeLanguageModel::answer({"{\"order\": [3,"}, "max_tokens")},
    };
    for (const Case& c : cases) {
        fake.setMessageReply(c.reply);
        EditorAI ai(*editor, hosted());
        ai.reorderWithAI();
        ASSERT_TRUE(waitUntil([&] { return idle(); })) << c.name;
        EXPECT_TRUE(editor->state().aiError) << c.name;
        EXPECT_EQ(host.listing()->photos, original) << c.name;
        EXPECT_TRUE(ledger.entries().isEmpty()) << c.name;
        // The error stays in the editor's state, so without this reset the next case would pass on
        // the previous one's error.
        editor->editState([](EditorState& state) { state.aiError.reset(); });
    }

    fake.setMessageReply(FakeLanguageModel::slow());
    EditorAI ai(*editor, hosted());
    // Counts the requests of the cases above, so the wait below is for this run's request and not
    // an earlier one.
    const int sent = int(fake.server().requests().size());
    ai.reorderWithAI();
    ASSERT_TRUE(fake.server().waitForRequests(sent + 1));
    ai.stop();
    // No wait here: stop() itself must clear the busy message, although the slow reply is still
    // outstanding.
    EXPECT_TRUE(idle());
    Tasks::shared().waitForAll();
    drain();
    EXPECT_FALSE(editor->state().aiError);
    EXPECT_EQ(host.listing()->photos, original);
    EXPECT_TRUE(ledger.entries().isEmpty());

    // Uses the scripted model without a key instead of the hosted one, so the run fails at the
    // connection.
    EditorAI keyless(*editor, scripted(false));
    keyless.reorderWithAI();
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_EQ(editor->state().aiError, missingKeyText);
}

TEST_F(EditorAITest, cameraMovesTakeEachLanesEnergyAndTheFirstSuggestionPerItem)
{
    Project project = Project::make(QStringLiteral("Elm"), QStringLiteral("1 Elm St"));
    const ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/a.jpg"), MediaKind::still);
    const ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/b.mov"), MediaKind::video);
    ProjectPhoto untouched = ProjectPhoto::make(QStringLiteral("/c.jpg"), MediaKind::still);
    // This item has a horizontal move already and no suggestion names it, so its move must survive
    // and its vertical move stay empty.
    untouched.horizontalMove = CameraMovePresets::move(CameraMovePreset::panLeft, 0.2, MotionEnergy::calm);
    project.photos = {still, clip, untouched};
    using S = ClaudeReframer::MoveSuggestion;
    // The third suggestion names the still again and must lose to the first. The fourth has an id
    // that is not in the project and is ignored.
    const QList<S> suggestions = {S{still.id, CameraMovePreset::rise, 0.5, false},
                                  S{clip.id, CameraMovePreset::pushIn, 0.3, false},
                                  S{still.id, CameraMovePreset::drop, 0.9, false},
                                  S{QUuid::createUuid(), CameraMovePreset::panRight, 0.5, false}};
    // Returns the number of items changed, 2, not the 4 suggestions. The first energy goes to the
    // horizontal moves and the second to the vertical ones, so one suggestion gives two different
    // moves.
    EXPECT_EQ(EditorAI::applyMoves(project, suggestions, MotionEnergy::energetic, MotionEnergy::calm), 2);
    EXPECT_EQ(project.photos[0].horizontalMove,
              CameraMovePresets::move(CameraMovePreset::rise, 0.5, MotionEnergy::energetic));
    EXPECT_EQ(project.photos[0].verticalMove, CameraMovePresets::move(CameraMovePreset::rise, 0.5, MotionEnergy::calm));
    EXPECT_EQ(project.photos[1].verticalMove, CameraMovePresets::move(CameraMovePreset::pushIn, 0.3, MotionEnergy::calm));
    EXPECT_EQ(project.photos[2].horizontalMove, untouched.horizontalMove);
    EXPECT_FALSE(project.photos[2].verticalMove);
    EXPECT_EQ(EditorAI::movesToast(1), QStringLiteral("Camera moves set on 1 clip \u2014 see the badges."));
    EXPECT_EQ(EditorAI::movesToast(0), QStringLiteral("Camera moves set on 0 clips \u2014 see the badges."));
}

TEST_F(EditorAITest, cameraMovesBookOneEntryPerRunAndNothingWhenRefused)
{
    const QUuid a = addClip();
    const QUuid b = addClip();
    EditorAI::Model model = scripted();
    bool refuse = false;
    // Holds refuse by reference, so flipping it later changes the answers of the model already
    // handed to the EditorAI.
    model.moves = [&, a, b](const Project&, const ClaudeConnection&, std::stop_token)
        -> std::expected<QList<ClaudeReframer::MoveSuggestion>, ClaudeError> {
        if (refuse)
            return std::unexpected(ClaudeError::http(401, QStringLiteral("invalid x-api-key")));
        return QList<ClaudeReframer::MoveSuggestion>{{a, CameraMovePreset::rise, 0.5, false},
                                                     {b, CameraMovePreset::panLeft, 0.5, false}};
    };
    EditorAI ai(*editor, model);
    ai.motionWithAI();
    EXPECT_EQ(editor->state().aiBusyMessage, EditorAI::movesBusy);
    ASSERT_TRUE(waitUntil([&] { return !editor->state().aiBusyMessage; }));
    // Two clips get a move, but the run is one request and so one entry.
    EXPECT_EQ(details(), QStringList({EditorAI::movesDetail}));
    EXPECT_EQ(editor->state().aiToast, EditorAI::movesToast(2));
    EXPECT_TRUE(item(a).horizontalMove && item(b).verticalMove);

    refuse = true;
    const Project before = *host.listing();
    ai.motionWithAI();
    ASSERT_TRUE(waitUntil([&] { return !editor->state().aiBusyMessage; }));
    EXPECT_TRUE(editor->state().aiError);
    // Still the single entry of the first run; the refused one adds none.
    EXPECT_EQ(ledger.entries().size(), 1);
    EXPECT_EQ(host.listing()->photos, before.photos);
}
