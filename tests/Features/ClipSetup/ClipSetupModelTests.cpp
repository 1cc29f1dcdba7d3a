/*
 * Checks the sheet's state and its pricing rules without widgets, a store or a queue. Units enter
 * the model through a rebuild: one call hands out a number, and a second one delivers the units
 * under that number. Render states stay outside the model and are passed in as a lookup by cache
 * key, so each test can invent the states it needs. The free functions for prices, the budget, the
 * shot behind a unit and the output for a format are tested beside the model, because the sheet
 * acts on their answers.
 */
#include "Features/ClipSetup/ClipSetupModel.h"

#include "Models/Listing/ProjectPhoto.h"
#include "Services/VideoGenerator/KlingQualities.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

using SetupStatus = ClipRenderQueue::Status;

// The media path follows from the key, but no thumbnail path or photo id is set, so such a unit
// cannot be led back to a shot.
ClipUnit setupAIUnit(const QString& key, double seconds)
{
    ClipUnit unit;
    unit.cacheKey = key;
    unit.onScreenSeconds = seconds;
    unit.kind = ClipUnit::KlingBRoll{QStringLiteral("/m/%1.jpg").arg(key), BRollMove::pushIn, 5, false, 0.5};
    return unit;
}

// Starts from the single-shot unit and swaps the kind; key and length stay as given.
ClipUnit setupPairUnit(const QString& key, double seconds)
{
    ClipUnit unit = setupAIUnit(key, seconds);
    unit.kind = ClipUnit::KlingPair{QStringLiteral("/m/a.jpg"), QStringLiteral("/m/b.jpg"), 5, false, 0.5, 0.5};
    return unit;
}

// A studio unit carries its file path in the key field, which the cache lookup test relies on.
ClipUnit setupStudioUnit(const QString& path)
{
    ClipUnit unit;
    unit.cacheKey = path;
    unit.thumbnailPath = path;
    unit.onScreenSeconds = 4;
    unit.kind = ClipUnit::Studio{path, false};
    return unit;
}

// The key is that of the horizontal clip being reused, so this unit and its source share one
// render state.
ClipUnit setupReframeUnit(const QString& sourceKey)
{
    ClipUnit unit;
    unit.cacheKey = sourceKey;
    unit.onScreenSeconds = 5;
    unit.kind = ClipUnit::Reframe{sourceKey, std::nullopt, 0.3, 0.7};
    return unit;
}

// A queue's state map: keys it does not hold read as pending, as the queue's own do.
ClipSetupModel::StatusLookup setupStatuses(QHash<QString, SetupStatus> map)
{
    // The map moves into the closure, which then owns it; the lookup stays valid after the
    // caller's temporary is gone.
    return [map = std::move(map)](const QString& key) { return map.value(key, SetupStatus::pending); };
}

// Runs one complete first rebuild, so the model returned is no longer building and its units are
// in place.
ClipSetupModel setupLoaded(QList<ClipUnit> units, RenderFormat format = RenderFormat::horizontal16x9, bool ai = true)
{
    ClipSetupModel model(format, ai);
    model.applyRebuild(model.beginRebuild(true), std::move(units));
    return model;
}

}  // namespace

TEST(ClipSetupModelTest, pricedSecondsRoundHalvesAwayAndStayWithinThreeToFifteen)
{
    // 2.4 would round to 2 and is lifted to 3, while 20 is held at 15. The 14.5 row tells rounding
    // away from zero apart from rounding to even, which would give 14. Zero and negative lengths
    // cost the minimum too.
    const QList<std::pair<double, int>> cases = {
        {0, 3}, {2.4, 3}, {3.4, 3}, {3.5, 4}, {4.49, 4}, {14.5, 15}, {20, 15}, {-2, 3},
    };
    for (const auto& [seconds, priced] : cases)
        EXPECT_EQ(ClipSetup::pricedSeconds(seconds), priced) << seconds;
}

TEST(ClipSetupModelTest, pendingCostPricesOnlyAIUnitsNotYetReadyOrRendering)
{
    const auto model = setupLoaded({setupAIUnit("a", 2.4), setupPairUnit("b", 20), setupAIUnit("c", 3.5), setupAIUnit("d", 6), setupAIUnit("e", 7),
                               setupStudioUnit("/m/s.jpg"), setupReframeUnit("a")});
    // The key "a" is missing and reads as pending. Failed and queued units still count as work to
    // pay for; rendering and ready ones do not.
    const auto state = setupStatuses({{"b", SetupStatus::failed}, {"c", SetupStatus::queued}, {"d", SetupStatus::rendering},
                                 {"e", SetupStatus::ready}});

    QStringList pendingKeys;
    for (const ClipUnit& unit : model.pendingUnits(state))
        pendingKeys.append(unit.cacheKey);
    EXPECT_EQ(pendingKeys, (QStringList{"a", "b", "c"}));

    // 3 + 15 + 4 seconds; the studio and reframe units never cost anything.
    EXPECT_NEAR(model.pendingCost(state, KlingQuality::standard), 22 * 0.084, 1e-9);
    EXPECT_NEAR(model.pendingCost(state, KlingQuality::ultra4K), 22 * 0.42, 1e-9);
    // The minimum applies to a single short clip: 2.4 s is priced as 3 s, and 3 × 0.084 is 0.252.
    EXPECT_NEAR(setupLoaded({setupAIUnit("x", 2.4)}).pendingCost(setupStatuses({}), KlingQuality::standard), 0.252, 1e-9);
    // A reframe unit shares its source's key, so a ready source counts twice.
    EXPECT_EQ(model.readyCount(setupStatuses({{"a", SetupStatus::ready}})), 2);
}

TEST(ClipSetupModelTest, reuseSavingsUseUnroundedSecondsOfEligibleUnitsNotYetReused)
{
    ClipUnit eligible = setupAIUnit("a", 2.4);
    eligible.reframeEligible = true;
    ClipUnit reused = setupReframeUnit("h");
    // Marked as eligible on purpose: a unit that already is a reframe must not be offered again.
    reused.reframeEligible = true;
    const auto model = setupLoaded({eligible, reused, setupAIUnit("b", 5)}, RenderFormat::vertical9x16);

    EXPECT_EQ(model.eligibleReframeCount(), 1);
    // The saving takes the plain 2.4 s and not the 3 s that a render is priced at: 2.4 × 0.112 =
    // 0.2688, which the line below shows as $0.27.
    EXPECT_NEAR(model.reframeSavings(KlingQuality::pro), 2.4 * 0.112, 1e-9);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(ClipSetup::reuseLine(1, 0.2688, us), "1 scene can reuse the horizontal render — save ≈ $0.27.");
    EXPECT_EQ(ClipSetup::reuseLine(3, 12.5, us), "3 scenes can reuse the horizontal render — save ≈ $12.50.");
    EXPECT_EQ(ClipSetup::reuseLine(1, 0.2688, QLocale::c()), "1 scene can reuse the horizontal render — save ≈ $0.27.")
        << "a locale without a currency reads US dollars, as every other amount does";
}

TEST(ClipSetupModelTest, currentUnitAndPreviewFollowTheSelectionOrTheLaneEngine)
{
    auto model = setupLoaded({setupAIUnit("a", 5), setupStudioUnit("/m/s.jpg"), setupReframeUnit("a")});
    const auto ready = setupStatuses({{"a", SetupStatus::ready}});

    struct Case {
        int selected;
        bool studio;
        ClipSetupModel::Preview preview;
        std::optional<QString> readyKey;
    };
    // The selections 3 and -1 lie outside the three units. They are accepted, there is no current
    // unit, and the preview falls back to the lane's engine, which is AI here.
    const QList<Case> cases = {
        {0, false, ClipSetupModel::Preview::ai, QStringLiteral("a")},
        {1, true, ClipSetupModel::Preview::studio, std::nullopt},
        // A reuse unit's clip is the horizontal one: it is never offered as the ready AI clip.
        {2, false, ClipSetupModel::Preview::reframe, std::nullopt},
        {3, false, ClipSetupModel::Preview::ai, std::nullopt},
        {-1, false, ClipSetupModel::Preview::ai, std::nullopt},
    };
    for (const Case& c : cases) {
        model.setSelected(c.selected);
        EXPECT_EQ(model.currentUnit().has_value(), c.selected >= 0 && c.selected < 3) << c.selected;
        EXPECT_EQ(model.currentIsStudio(), c.studio) << c.selected;
        EXPECT_EQ(model.activePreview(), c.preview) << c.selected;
        EXPECT_EQ(model.selectedReadyKey(ready), c.readyKey) << c.selected;
    }

    // With nothing selected the lane engine decides.
    EXPECT_TRUE(setupLoaded({}, RenderFormat::ririv9x16, false).currentIsStudio());
    EXPECT_FALSE(setupLoaded({}, RenderFormat::vertical9x16, true).currentIsStudio());
}

TEST(ClipSetupModelTest, rebuildsClampTheSelectionAndALaterRebuildWins)
{
    ClipSetupModel model(RenderFormat::horizontal16x9, true);
    EXPECT_TRUE(model.building());
    const quint64 first = model.beginRebuild(true);
    ASSERT_TRUE(model.applyRebuild(first, {setupAIUnit("a", 5), setupAIUnit("b", 5), setupAIUnit("c", 5)}));
    EXPECT_FALSE(model.building());
    model.setSelected(2);
    EXPECT_EQ(model.selectedReadyKey(setupStatuses({{"c", SetupStatus::ready}})), "c");

    // Two rebuilds overlap. Only the number handed out last is accepted, so a slow older read
    // cannot put its units over newer ones, in whatever order they arrive.
    const quint64 older = model.beginRebuild(false);
    const quint64 newer = model.beginRebuild(false);
    ASSERT_TRUE(model.applyRebuild(newer, {setupAIUnit("a", 5), setupAIUnit("b", 5)}));
    EXPECT_FALSE(model.applyRebuild(older, {setupAIUnit("stale", 5)}));
    ASSERT_EQ(model.units().size(), 2);
    // The selection was 2 and only two units are left, so it moves to the last one, index 1.
    EXPECT_EQ(model.selected(), 1);

    // An empty cut puts the selection at 0 although no unit is there. It also holds no AI unit,
    // whatever the lane's engine is.
    ASSERT_TRUE(model.applyRebuild(model.beginRebuild(false), {}));
    EXPECT_EQ(model.selected(), 0);
    EXPECT_FALSE(model.cutHasAI());
    EXPECT_EQ(model.pendingCost(setupStatuses({}), KlingQuality::pro), 0);

    // While the initial read runs the sheet offers no ready clip.
    model.applyRebuild(model.beginRebuild(false), {setupAIUnit("a", 5)});
    // The unit "a" is selected and its clip is ready, but the first read has begun again, and that
    // alone withholds the key.
    model.beginRebuild(true);
    EXPECT_TRUE(model.building());
    EXPECT_EQ(model.selectedReadyKey(setupStatuses({{"a", SetupStatus::ready}})), std::nullopt);
}

TEST(ClipSetupModelTest, studioKeysNeverReachTheCacheLookup)
{
    const auto model = setupLoaded({setupAIUnit("a", 5), setupStudioUnit("/m/../etc/s.jpg"), setupReframeUnit("a"), setupPairUnit("p", 5)});
    QStringList probed;
    for (const ClipUnit& unit : model.cacheLookupUnits())
        probed.append(unit.cacheKey);
    // Order and repeats are kept: the reframe asks for its source's key, so "a" appears twice. The
    // studio unit is skipped because its key is a path and names no cached clip.
    EXPECT_EQ(probed, (QStringList{"a", "a", "p"}));
}

TEST(ClipSetupModelTest, theBudgetGateRefusesOnceTheMonthReachesTheBudgetInWholeCents)
{
    struct Case {
        std::optional<double> budget;
        double spent;
        bool allowed;
    };
    const QList<Case> cases = {
        {std::nullopt, 1000, true}, {20, 19.99, true}, {20, 20, false}, {20, 25, false},
        {0.45, 0.15 + 0.15 + 0.15, false},
    };
    for (const Case& c : cases) {
        const auto refusal = ClipSetup::paidActionRefusal({c.budget, c.spent});
        EXPECT_EQ(!refusal.has_value(), c.allowed) << c.spent;
        if (refusal) {
            EXPECT_EQ(*refusal, "Monthly AI budget reached — raise or clear it in the sidebar Ledger to keep generating.");
        }
    }
}

TEST(ClipSetupModelTest, aUnitFindsItsShotByIdElseByPath)
{
    ProjectPhoto first;
    first.id = QUuid::createUuid();
    first.path = QStringLiteral("/listing/one.jpg");
    ProjectPhoto second;
    second.id = QUuid::createUuid();
    second.path = QStringLiteral("/listing/two.jpg");
    const QList<ProjectPhoto> photos = {first, second};

    ClipUnit byID = setupStudioUnit(QStringLiteral("/elsewhere/x.jpg"));
    // The path of this unit matches no photo, so only the id can lead to the second one.
    byID.photoID = second.id;
    // Paths are compared in cleaned form: "sub/.." drops out and leaves the first photo's path.
    ClipUnit byPath = setupStudioUnit(QStringLiteral("/listing/sub/../one.jpg"));
    ClipUnit unknown = setupStudioUnit(QStringLiteral("/listing/three.jpg"));
    // The unit has an id, but one that no photo carries, and its file is unknown as well, so both
    // ways fail.
    unknown.photoID = QUuid::createUuid();
    ClipUnit noPath = setupAIUnit("k", 5);

    EXPECT_EQ(ClipSetup::photoIndex(photos, byID), 1);
    EXPECT_EQ(ClipSetup::photoIndex(photos, byPath), 0);
    EXPECT_EQ(ClipSetup::photoIndex(photos, unknown), std::nullopt);
    EXPECT_EQ(ClipSetup::photoIndex(photos, noPath), std::nullopt);
}

TEST(ClipSetupModelTest, theJobTakesTheFormatsOutputElseOneOfItsLane)
{
    const auto output = [](const char* id, RenderFormat format) {
        Output o;
        o.id = QString::fromLatin1(id);
        o.format = format;
        return o;
    };
    const QList<Output> outputs = {output("h", RenderFormat::horizontal16x9), output("p", RenderFormat::portrait4x5),
                                   output("v", RenderFormat::vertical9x16), output("p2", RenderFormat::portrait4x5)};
    EXPECT_EQ(ClipSetup::outputFor(outputs, RenderFormat::vertical9x16)->id, "v");
    // Two outputs have this format; the first in the list is taken.
    EXPECT_EQ(ClipSetup::outputFor(outputs, RenderFormat::portrait4x5)->id, "p");
    // No 9:16 output exists, so the 4:5 one stands in, as both belong to the vertical lane. The
    // horizontal output is passed over although it comes first.
    EXPECT_EQ(ClipSetup::outputFor({outputs.at(0), outputs.at(1)}, RenderFormat::vertical9x16)->id, "p");
    EXPECT_EQ(ClipSetup::outputFor({outputs.at(2)}, RenderFormat::portrait4x5)->id, "v");
    // Nothing in the list belongs to this lane, and the result is empty rather than an output of
    // another lane.
    EXPECT_EQ(ClipSetup::outputFor(outputs, RenderFormat::ririv9x16), std::nullopt);
}
