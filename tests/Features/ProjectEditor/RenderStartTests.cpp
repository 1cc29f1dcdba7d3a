/*
 * Checks what RenderStart::start does to an EditorState when a render is asked for: it records the
 * lane and then opens either the budget warning or the render sheet. The choice depends on whether
 * the listing's films use AI and whether the month's spending has reached the budget.
 */
#include "Features/Shared/EditorState.h"
#include "Features/ProjectEditor/RenderStart.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"

#include <gtest/gtest.h>

namespace {

// A listing whose widescreen film makes one AI clip.
Project widescreenAI()
{
    Project listing = Project::make(QStringLiteral("Elm"), QString());
    ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/m/a.jpg"), MediaKind::still);
    still.clipEngine = MotionEngine::aiCinematic;
    listing.photos = {still};
    listing.horizontalCut = QList<QUuid>{still.id};
    return listing;
}

TEST(RenderStart, asksAboutTheBudgetOnlyWhenTheFilmsUseAIAndTheMonthHasReachedIt)
{
    const std::shared_ptr<Defaults> defaults = Defaults::inMemory();
    Project plain = Project::make(QStringLiteral("Plain"), QString());
    plain.photos = {ProjectPhoto::make(QStringLiteral("/m/b.jpg"), MediaKind::still)};
    // Spending equal to the budget already warns, 0.45 against 0.45, while 0.44 does not. Without
    // a budget, or without AI, even 900 opens the sheet directly.
    const struct {
        const char* title;
        Project listing;
        RenderFormatLane lane;
        std::optional<double> budget;
        double spent;
        bool warns;
    } cases[] = {
        {"a Ririv render of a listing whose 16:9 film uses AI", widescreenAI(), RenderFormatLane::ririv, 0.45, 0.45, true},
        {"a cent below the budget", widescreenAI(), RenderFormatLane::horizontal, 0.45, 0.44, false},
        {"no budget", widescreenAI(), RenderFormatLane::vertical, std::nullopt, 900, false},
        {"no AI, far over the budget", plain, RenderFormatLane::horizontal, 10, 900, false},
    };
    for (const auto& c : cases) {
        // Each case gets a new state, so a flag set by one can't be mistaken for the result of the
        // next.
        EditorState state(*defaults);
        RenderStart::start(state, c.listing, c.lane, c.budget, c.spent);
        // The lane is kept in both outcomes, so it is still known after the warning. Exactly one
        // of the two sheets is opened.
        EXPECT_EQ(state.renderLane, c.lane) << c.title;
        EXPECT_EQ(state.showBudgetWarning, c.warns) << c.title;
        EXPECT_EQ(state.showRenderSheet, !c.warns) << c.title;
    }
}

}  // namespace
