/*
 * Checks how the last motion engine chosen for the horizontal and vertical lanes is stored in
 * Defaults, read back and applied to new listings. remember writes a lane's key and recall reads
 * it, seed turns stored choices into flags on a Project, and warmStart fills unset keys from
 * existing listings. Each test works on the Defaults of its own TempAppRoot.
 */
#include "Models/EngineMemory.h"
#include "Models/Project.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

namespace {

// These spell out the stored key names, so renaming a key in the code under test fails here
// instead of silently losing saved choices.
const QString horizontalKey = QStringLiteral("lastEngineHorizontal");
const QString verticalKey = QStringLiteral("lastEngineVertical");

}  // namespace

TEST(EngineMemory, recallsStudioUnlessTheAIEngineIsStored)
{
    TempAppRoot root;
    Defaults& defaults = root.defaults();
    EXPECT_EQ(EngineMemory::recall(false, defaults), MotionEngine::studioMotion);
    EXPECT_EQ(EngineMemory::recall(true, defaults), MotionEngine::studioMotion);

    // Near misses all fall back to studio: the match is exact in case and spacing, so even one
    // trailing space is not recognised.
    for (const char* text : {"studioMotion", "AICinematic", "aiCinematic ", ""}) {
        defaults.setString(horizontalKey, QString::fromLatin1(text));
        EXPECT_EQ(EngineMemory::recall(false, defaults), MotionEngine::studioMotion) << text;
    }
    // A value of another type under the key must also read as studio.
    defaults.setBool(horizontalKey, true);
    EXPECT_EQ(EngineMemory::recall(false, defaults), MotionEngine::studioMotion);
    defaults.setString(horizontalKey, QStringLiteral("aiCinematic"));
    EXPECT_EQ(EngineMemory::recall(false, defaults), MotionEngine::aiCinematic);
    // The horizontal key now holds the AI engine, yet the vertical lane must not pick it up.
    EXPECT_EQ(EngineMemory::recall(true, defaults), MotionEngine::studioMotion);
}

TEST(EngineMemory, remembersEachLaneUnderItsOwnKey)
{
    TempAppRoot root;
    Defaults& defaults = root.defaults();
    // The 4:5 format has no key of its own and shares the vertical one with 9:16.
    EngineMemory::remember(MotionEngine::aiCinematic, RenderFormat::portrait4x5, defaults);
    EXPECT_EQ(defaults.stringValue(verticalKey), QStringLiteral("aiCinematic"));
    EXPECT_FALSE(defaults.contains(horizontalKey));
    EXPECT_EQ(EngineMemory::recall(true, defaults), MotionEngine::aiCinematic);
    EXPECT_EQ(EngineMemory::recall(false, defaults), MotionEngine::studioMotion);

    EngineMemory::remember(MotionEngine::studioMotion, RenderFormat::vertical9x16, defaults);
    EXPECT_EQ(defaults.stringValue(verticalKey), QStringLiteral("studioMotion"));
    EngineMemory::remember(MotionEngine::aiCinematic, RenderFormat::horizontal16x9, defaults);
    EXPECT_EQ(defaults.stringValue(horizontalKey), QStringLiteral("aiCinematic"));

    // Both lane keys exist by now, so an unchanged key list shows that Ririv and Ping add none of
    // their own.
    const QStringList before = defaults.keys();
    EngineMemory::remember(MotionEngine::aiCinematic, RenderFormat::ririv9x16, defaults);
    EngineMemory::remember(MotionEngine::aiCinematic, RenderFormat::ping9x16, defaults);
    EXPECT_EQ(defaults.keys(), before);
}

TEST(EngineMemory, seedTurnsOnOnlyTheRememberedLanes)
{
    TempAppRoot root;
    Defaults& defaults = root.defaults();
    EngineMemory::remember(MotionEngine::aiCinematic, RenderFormat::portrait4x5, defaults);
    Project fresh;
    EngineMemory::seed(fresh, defaults);
    EXPECT_FALSE(fresh.walkthroughMode);
    EXPECT_TRUE(fresh.verticalWalkthrough);

    // A remembered studio engine never clears a flag the listing already has.
    EngineMemory::remember(MotionEngine::studioMotion, RenderFormat::vertical9x16, defaults);
    Project already;
    already.walkthroughMode = true;
    already.verticalWalkthrough = true;
    // No key holds the AI engine at this point: vertical was just overwritten and horizontal was
    // never written.
    EngineMemory::seed(already, defaults);
    EXPECT_TRUE(already.walkthroughMode);
    EXPECT_TRUE(already.verticalWalkthrough);
}

TEST(EngineMemory, warmStartAdoptsTheNewestListingsAIEnginesIntoUnsetKeys)
{
    TempAppRoot root;
    Defaults& defaults = root.defaults();
    EngineMemory::warmStart({}, defaults);
    EXPECT_TRUE(defaults.keys().isEmpty());

    // Only the older listing has the vertical flag, so a search through the whole list would
    // wrongly fill the vertical key.
    Project newest;
    newest.walkthroughMode = true;
    Project older;
    older.walkthroughMode = true;
    older.verticalWalkthrough = true;
    EngineMemory::warmStart({newest, older}, defaults);
    EXPECT_EQ(defaults.stringValue(horizontalKey), QStringLiteral("aiCinematic"));
    EXPECT_FALSE(defaults.contains(verticalKey));  // only the newest listing counts; never "studioMotion"

    // A stored choice stands, whatever the listing says.
    defaults.setString(horizontalKey, QStringLiteral("studioMotion"));
    // The vertical key is still unset and gets adopted, while the stored horizontal one stays:
    // each key is judged separately.
    newest.verticalWalkthrough = true;
    EngineMemory::warmStart({newest}, defaults);
    EXPECT_EQ(defaults.stringValue(horizontalKey), QStringLiteral("studioMotion"));
    EXPECT_EQ(defaults.stringValue(verticalKey), QStringLiteral("aiCinematic"));
}
