/*
 * Checks the rules behind the batch panel as direct calls on plain values, without widgets, a
 * queue or a project store. The header and footer tests compare texts and gates, the credit tests
 * follow the path from a key through a balance to resuming or staying paused, and the plan tests
 * write choices into a listing in memory and read the photos back. Where several inputs compete, a
 * table of cases pins down which one wins. One test needs a temporary settings root, for the
 * billing page.
 */
#include "Features/ClipSetup/Batch/ClipBatchFooter.h"
#include "Features/ClipSetup/Batch/ClipBatchHeader.h"
#include "Features/ClipSetup/Batch/ClipCreditCheck.h"
#include "Features/ClipSetup/Batch/ClipPlanWriter.h"

#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

namespace {

// Passed to the functions that format money, so the expected dollar texts do not depend on the
// machine's locale.
const QLocale kUS(QLocale::English, QLocale::UnitedStates);

// The path need not exist: these tests read the listing's fields and not the picture.
ProjectPhoto batchStill(const QString& name)
{
    return ProjectPhoto::make(QStringLiteral("/m/%1.jpg").arg(name), MediaKind::still);
}

TEST(ClipBatchHeaderTest, LaneLineReadyCountAndPlanningGate)
{
    EXPECT_EQ(ClipBatchHeader::laneEngineLine(RenderFormat::horizontal16x9, MotionEngine::aiCinematic),
              QStringLiteral("Cinema · AI Cinematic (Kling)"));
    EXPECT_EQ(ClipBatchHeader::laneEngineLine(RenderFormat::vertical9x16, MotionEngine::studioMotion),
              QStringLiteral("Reel · Zivado Veziva"));

    EXPECT_EQ(ClipBatchHeader::readyCount(6, 6).text, QStringLiteral("6/6 ready"));
    EXPECT_TRUE(ClipBatchHeader::readyCount(6, 6).allReady);
    EXPECT_FALSE(ClipBatchHeader::readyCount(5, 6).allReady);
    // Equal counts are not enough: an empty cut is 0 of 0 and still not ready.
    EXPECT_FALSE(ClipBatchHeader::readyCount(0, 0).allReady);

    EXPECT_EQ(ClipBatchHeader::badgeProvider(true), KeychainStore::Provider::fal);
    EXPECT_EQ(ClipBatchHeader::badgeProvider(false), KeychainStore::Provider::anthropic);
    // The camera-moves switch closes the button even with a key; so does a provider switched off.
    EXPECT_FALSE(ClipBatchHeader::canPlan(false, true, true, false));
    EXPECT_FALSE(ClipBatchHeader::canPlan(true, false, true, false));
    EXPECT_FALSE(ClipBatchHeader::canPlan(true, true, true, true));
    // Each refusal above differs from this accepted call in exactly one argument, so each of those
    // three gates is shown to close the button by itself. The third argument is true in all four
    // calls.
    EXPECT_TRUE(ClipBatchHeader::canPlan(true, true, true, false));

    const auto tiers = ClipBatchHeader::tierSegments();
    // The segments are read by position, so their order is part of the rule: Standard comes first
    // and ultra4K is at index 2.
    EXPECT_EQ(tiers[0].label, QStringLiteral("Standard · 720p"));
    EXPECT_EQ(tiers[2].quality, KlingQuality::ultra4K);
}

TEST(ClipBatchHeaderTest, SetAllEnginesReachesEveryLaneButLeavesVideos)
{
    Project project = Project::make(QStringLiteral("Oak"), QString());
    ProjectPhoto inCinema = batchStill(QStringLiteral("a"));
    ProjectPhoto onlyVertical = batchStill(QStringLiteral("b"));
    ProjectPhoto nowhere = batchStill(QStringLiteral("c"));
    ProjectPhoto video = ProjectPhoto::make(QStringLiteral("/m/v.mp4"), MediaKind::video);
    project.photos = {inCinema, onlyVertical, nowhere, video};
    // The video sits in the film beside a still, so its unchanged engine below proves that it is
    // skipped for its kind and not for being outside every lane.
    project.setFilm({inCinema.id, video.id}, RenderFormat::horizontal16x9);
    project.setFilm({onlyVertical.id}, RenderFormat::vertical9x16);
    // This lane is emptied outright as well, which leaves the third still in no film at all.
    project.setFilm({}, RenderFormat::ririv9x16);

    // The result counts the photos changed: one still from the horizontal film and one from the
    // vertical film make 2.
    EXPECT_EQ(ClipBatchHeader::setAllEngines(project, MotionEngine::aiCinematic), 2);
    EXPECT_EQ(project.photo(inCinema.id)->clipEngine, MotionEngine::aiCinematic);
    EXPECT_EQ(project.photo(onlyVertical.id)->clipEngine, MotionEngine::aiCinematic);
    EXPECT_FALSE(project.photo(nowhere.id)->clipEngine.has_value());
    EXPECT_FALSE(project.photo(video.id)->clipEngine.has_value());
    // Nothing left to change the second time.
    EXPECT_EQ(ClipBatchHeader::setAllEngines(project, MotionEngine::aiCinematic), 0);
}

TEST(ClipBatchFooterTest, StatusLineTakesTheFirstThatApplies)
{
    using ClipBatchFooter::Tone;
    struct Case {
        const char* name;
        // The three flags say, in order, whether the cut has AI, whether the credits banner shows,
        // and whether a usable key exists.
        ClipBatchFooter::StatusInputs inputs;
        std::optional<ClipBatchFooter::Line> expected;
    };
    const QString planError = QStringLiteral("Plan failed");
    const QString queueError = QStringLiteral("Render failed");
    // Most cases carry more than one reason to speak, which is what tests the order. The plan
    // error wins over a queue error. The banner silences the queue error. A cut without AI gets
    // the free line although a queue error is set and no key is usable, and the missing key is
    // named once no error stands before it.
    const Case cases[] = {
        {"plan error first", {planError, queueError, true, false, true}, ClipBatchFooter::Line{planError, Tone::error}},
        {"queue error", {std::nullopt, queueError, true, false, true}, ClipBatchFooter::Line{queueError, Tone::error}},
        {"credits banner speaks instead", {std::nullopt, queueError, true, true, true}, std::nullopt},
        {"studio cut",
         {std::nullopt, queueError, false, false, false},
         ClipBatchFooter::Line{QStringLiteral("Zivado Veziva previews are free and on-device."), Tone::secondary}},
        {"no usable key",
         {std::nullopt, std::nullopt, true, false, false},
         ClipBatchFooter::Line{ClipBatchFooter::addVideoKeyText(), Tone::warning}},
        {"nothing to say", {std::nullopt, std::nullopt, true, false, true}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipBatchFooter::statusLine(c.inputs), c.expected) << c.name;
    // Just the ending is compared, so the test does not fix the words that come before it.
    EXPECT_TRUE(ClipBatchFooter::addVideoKeyText().endsWith(QStringLiteral(" key in Settings (Ctrl+,) to render.")));
}

TEST(ClipBatchFooterTest, ButtonTitles)
{
    EXPECT_EQ(ClipBatchFooter::fabricateAllTitle(3, 1.26, kUS), QStringLiteral("Fabricate All (3) ≈ $1.26"));
    // With nothing left to render the title drops both count and price, and the button is disabled
    // below even though its second condition holds.
    EXPECT_EQ(ClipBatchFooter::fabricateAllTitle(0, 0, kUS), QStringLiteral("All clips ready"));
    EXPECT_FALSE(ClipBatchFooter::fabricateAllEnabled(0, true));
    EXPECT_FALSE(ClipBatchFooter::fabricateAllEnabled(2, false));
    EXPECT_TRUE(ClipBatchFooter::fabricateAllEnabled(2, true));

    // Once it has finished the stored progress no longer shows.
    EXPECT_EQ(ClipBatchFooter::prepareTitle(false, std::pair{3, 7}), QStringLiteral("Prepare All · $0"));
    EXPECT_EQ(ClipBatchFooter::prepareTitle(true, std::nullopt), QStringLiteral("Preparing…"));
    EXPECT_EQ(ClipBatchFooter::prepareTitle(true, std::pair{3, 7}), QStringLiteral("Preparing 3/7…"));
    // A Qt progress bar whose range is 0 to 0 shows a busy animation, so a total of 0 becomes a
    // maximum of 1.
    EXPECT_EQ(ClipBatchFooter::progressMaximum({0, 0}), 1);
}

TEST(ClipBatchFooterTest, ExportAndPromoteResultLines)
{
    // One outcome feeds both result lines, so each case fixes the export text, the promotion text
    // and whether the folder is revealed.
    struct Case {
        ClipPromoter::Outcome outcome;
        QString exported;
        bool reveal;
        QString promoted;
    };
    ClipPromoter::Outcome one;
    one.promoted = 1;
    one.projectName = QStringLiteral("Oak — AI Edit");
    ClipPromoter::Outcome mixed;
    mixed.promoted = 5;
    mixed.missing = 2;
    mixed.skippedStudio = 1;
    mixed.projectName = QStringLiteral("Oak — AI Edit");
    // Has nothing promoted, like the default outcome, but 3 missing. That count alone separates
    // clips not rendered yet from a cut without AI clips.
    ClipPromoter::Outcome unrendered;
    unrendered.missing = 3;
    // The singular and plural forms come from the counts 1 and 5. In the mixed case the 2 missing
    // and the 1 studio render follow as parts of their own, while the single clip's line ends
    // after the folder name. The summary inside the promotion text is taken from the outcome
    // itself, so the words around it are what is checked.
    const Case cases[] = {
        {{},
         QStringLiteral("Nothing exported — this cut has no AI clips."),
         false,
         QStringLiteral("Nothing promoted — this cut has no AI clips.")},
        {unrendered,
         QStringLiteral("Nothing exported — no clips are rendered yet. Run Fabricate All first."),
         false,
         QStringLiteral("Nothing promoted — no clips are rendered yet. Run Fabricate All first.")},
        {one, QStringLiteral("Exported 1 clip to “Oak St clips”"), true,
         QStringLiteral("Created “Oak — AI Edit” — ") + one.summary() + QStringLiteral(". Open it from the listing library.")},
        {mixed,
         QStringLiteral("Exported 5 clips to “Oak St clips” · 2 not rendered yet · 1 Zivado Veziva render live — not exportable"),
         true, QStringLiteral("Created “Oak — AI Edit” — ") + mixed.summary() + QStringLiteral(". Open it from the listing library.")},
    };
    for (const Case& c : cases) {
        const auto result = ClipBatchFooter::exportResult(c.outcome, QStringLiteral("Oak St clips"));
        EXPECT_EQ(result.status, c.exported);
        EXPECT_EQ(result.reveal, c.reveal) << c.exported.toStdString();
        EXPECT_EQ(ClipBatchFooter::promoteResult(c.outcome), c.promoted);
    }
    // The same outcome with a failed note must read differently; the test asks for a difference
    // and leaves the wording open.
    ClipPromoter::Outcome noNote = one;
    noNote.noteFailed = true;
    EXPECT_NE(ClipBatchFooter::exportResult(noNote, QStringLiteral("x")).status,
              ClipBatchFooter::exportResult(one, QStringLiteral("x")).status);
}

TEST(ClipCreditCheckTest, BannerCountsQueuedUnitsOnly)
{
    using S = ClipRenderQueue::Status;
    // Three of the six keys are queued: a, b and d. The failed and the rendering one do not wait,
    // and f is missing here on purpose, so the lookup reports it as pending, which is not counted
    // either.
    const QHash<QString, S> statuses{{QStringLiteral("a"), S::queued}, {QStringLiteral("b"), S::queued},
                                     {QStringLiteral("c"), S::failed}, {QStringLiteral("d"), S::queued},
                                     {QStringLiteral("e"), S::rendering}};
    QList<ClipUnit> units;
    for (const char* key : {"a", "b", "c", "d", "e", "f"}) {
        ClipUnit unit;
        unit.cacheKey = key;
        units.append(unit);
    }
    const auto lookup = [&](const QString& key) { return statuses.value(key, S::pending); };
    EXPECT_EQ(ClipCreditCheck::waitingCount(units, lookup), 3);
    EXPECT_TRUE(ClipCreditCheck::bannerText(std::nullopt, 3).contains(QStringLiteral("— 3 clips waiting. Top up, then resume.")));
    EXPECT_TRUE(ClipCreditCheck::bannerText(std::nullopt, 1).contains(QStringLiteral("— 1 clip waiting.")));
    // A note replaces the whole text, count included.
    EXPECT_EQ(ClipCreditCheck::bannerText(QStringLiteral("note"), 3), QStringLiteral("note"));

    EXPECT_TRUE(ClipCreditCheck::bannerShown(ClipRenderQueue::Pause::outOfCredits, true));
    EXPECT_FALSE(ClipCreditCheck::bannerShown(ClipRenderQueue::Pause::outOfCredits, false));
    // A queue held by the budget is not out of credits.
    EXPECT_FALSE(ClipCreditCheck::bannerShown(ClipRenderQueue::Pause::budget, true));
}

TEST(ClipCreditCheckTest, KeyAndBalanceOutcomes)
{
    const QString addKey = ClipBatchFooter::addVideoKeyText();
    EXPECT_EQ(ClipCreditCheck::keyStep(false, QStringLiteral("k")).note, addKey);  // switched off counts as no key
    EXPECT_EQ(ClipCreditCheck::keyStep(true, std::nullopt).note, addKey);
    // The key is trimmed before it is judged, so blanks alone count as no key, and the key handed
    // on below has lost its outer spaces.
    EXPECT_EQ(ClipCreditCheck::keyStep(true, QStringLiteral("  ")).note, addKey);
    EXPECT_EQ(ClipCreditCheck::keyStep(true, QStringLiteral(" k ")).key, QStringLiteral("k"));

    struct Case {
        bool succeeded;
        std::optional<double> balance;
        bool resume;
        // Null means that the queue resumes and no note is expected.
        const char* shown;
    };
    // One cent is the limit: 0.01 resumes and 0.0099 does not. A balance that is unknown, or a
    // request that failed, does not hold the queue, since neither shows that the credits are gone.
    // The small balance keeps four decimals, as $0.0099 would otherwise round to the $0.01 that is
    // enough, while zero is written as $0.00.
    const Case cases[] = {
        {true, 0.01, true, nullptr},
        {true, 0.0099, false, "$0.0099"},
        {true, 0.0, false, "$0.00"},
        {true, std::nullopt, true, nullptr},
        {false, std::nullopt, true, nullptr},
        {true, 12.5, true, nullptr},
    };
    for (const Case& c : cases) {
        const auto decision = ClipCreditCheck::afterBalance(c.succeeded, c.balance, kUS);
        EXPECT_EQ(decision.resume, c.resume) << c.balance.value_or(-1);
        if (c.shown) {
            // The note must be there before the next line reads through it, so a missing one ends
            // the test here.
            ASSERT_TRUE(decision.note);
            EXPECT_TRUE(decision.note->contains(QStringLiteral(" still shows %1 — top up, then Check & Resume.")
                                                    .arg(QString::fromUtf8(c.shown))))
                << decision.note->toStdString();
        } else {
            EXPECT_FALSE(decision.note);
        }
    }
    EXPECT_EQ(ClipCreditCheck::balanceText(0.004, kUS), QStringLiteral("$0.0040"));

    TempAppRoot root;
    EXPECT_EQ(ClipCreditCheck::billingPage(root.defaults()).scheme(), QStringLiteral("https"));
    // A stored address with another scheme is not used, and the page is still an https one. The
    // well-formed https address below is taken as it stands.
    root.defaults().setString(ClipCreditCheck::billingPageKey, QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(ClipCreditCheck::billingPage(root.defaults()).scheme(), QStringLiteral("https"));
    root.defaults().setString(ClipCreditCheck::billingPageKey, QStringLiteral("https://billing.example.com/top-up"));
    EXPECT_EQ(ClipCreditCheck::billingPage(root.defaults()), QUrl(QStringLiteral("https://billing.example.com/top-up")));
    EXPECT_NE(ClipCreditCheck::balanceText(0.004, kUS), QStringLiteral("$0.01"));
}

TEST(ClipPlanWriterTest, CinematicPlanPairsForwardAndHoldsLengths)
{
    Project project = Project::make(QStringLiteral("Oak"), QString());
    ProjectPhoto a = batchStill(QStringLiteral("a"));
    ProjectPhoto b = batchStill(QStringLiteral("b"));
    ProjectPhoto c = batchStill(QStringLiteral("c"));
    // Paired beforehand, so the last check can show that a plan removes an old pairing and does
    // not just leave it unset.
    c.pairedWithID = a.id;
    project.photos = {a, b, c};
    const QUuid unknown = QUuid::createUuid();
    using Choice = ClaudeCinematicPlanner::ClipChoice;
    // The choices are applied in order, and a pair is formed with the still named by the next
    // entry. The still b appears twice on purpose, to test both a pair with itself and a repeated
    // choice.
    const QList<Choice> plan{
        {a.id, true, BRollMove::orbitLeft, 40},      // pairs with b; 40 s is held to 15
        {b.id, true, BRollMove::pushIn, 1},          // its next names itself: no pair
        {b.id, false, BRollMove::pushIn, 6},
        {unknown, false, BRollMove::pushIn, 5},      // no such still: skipped
        {c.id, true, BRollMove::pullBack, 5},        // last with pairWithNext: unpaired
    };
    // Counts the applied choices and not the stills: five entries less the unknown one make 4,
    // with b counted twice.
    EXPECT_EQ(ClipPlanWriter::applyCinematicPlan(project, plan), 4);
    EXPECT_EQ(project.photo(a.id)->pairedWithID, b.id);
    EXPECT_EQ(project.photo(a.id)->bRollMove, BRollMove::orbitLeft);
    EXPECT_EQ(project.photo(a.id)->clipSeconds, 15.0);
    EXPECT_EQ(project.photo(b.id)->pairedWithID, std::nullopt);
    EXPECT_EQ(project.photo(b.id)->clipSeconds, 6.0);  // its later choice wins
    EXPECT_EQ(project.photo(c.id)->pairedWithID, std::nullopt);  // an earlier pairing is removed
}

TEST(ClipPlanWriterTest, MoveSuggestionsWriteBothLanesAndTheCropOffCinema)
{
    // A fresh project for each format keeps the crop written in one pass from showing in the
    // other.
    for (const RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16}) {
        Project project = Project::make(QStringLiteral("Oak"), QString());
        ProjectPhoto a = batchStill(QStringLiteral("a"));
        project.photos = {a};
        // The subject position 1.7 lies outside the picture's 0 to 1 range and is held to 1.0,
        // both for the two moves and for the crop.
        const QList<ClaudeReframer::MoveSuggestion> suggestions{{a.id, CameraMovePreset::rise, 1.7, false}};
        EXPECT_EQ(ClipPlanWriter::applyMoveSuggestions(project, suggestions, format, MotionEnergy::calm,
                                                       MotionEnergy::energetic),
                  1);
        const ProjectPhoto& written = *project.photo(a.id);
        EXPECT_EQ(written.motionStyle, MotionStyle::tiltUp);
        // Both lanes get their move whichever format was asked for, each with its own energy: calm
        // for the horizontal lane and energetic for the vertical one. The crop is the part that
        // depends on the format.
        EXPECT_EQ(written.horizontalMove, CameraMovePresets::move(CameraMovePreset::rise, 1.0, MotionEnergy::calm));
        EXPECT_EQ(written.verticalMove, CameraMovePresets::move(CameraMovePreset::rise, 1.0, MotionEnergy::energetic));
        if (format == RenderFormat::horizontal16x9) {
            EXPECT_FALSE(written.clip.verticalCropCenterX.has_value());
        } else {
            EXPECT_EQ(written.clip.verticalCropCenterX, 1.0);  // the subject, held to 0…1
        }
    }
    // A preset without a tilt of its own falls back to the automatic style, while the static hold
    // keeps a style for standing still.
    EXPECT_EQ(ClipPlanWriter::motionStyle(CameraMovePreset::establishSettle), MotionStyle::auto_);
    EXPECT_EQ(ClipPlanWriter::motionStyle(CameraMovePreset::staticHold), MotionStyle::staticAmbient);

    Project asked = Project::make(QStringLiteral("Oak"), QString());
    // The time is passed in, so the entry does not depend on the current clock. The flag chooses
    // the cinematic plan; false, tested last, gives the camera moves text.
    const SpendEntry entry = ClipPlanWriter::spendEntry(asked, true, QDateTime::fromSecsSinceEpoch(0));
    EXPECT_EQ(entry.detail, QStringLiteral("Cinematic plan"));
    EXPECT_DOUBLE_EQ(entry.amountUSD, 0.15);
    EXPECT_TRUE(entry.isEstimate);
    EXPECT_EQ(entry.projectID, asked.id);
    EXPECT_EQ(ClipPlanWriter::spendEntry(asked, false, {}).detail, QStringLiteral("Camera moves"));
}

}  // namespace
