/*
 * Posts commands on a CommandBus and checks what EditorCommands makes of them on a
 * FakeEditorTarget, without any real editor widget. A post carries a command name and an optional
 * QVariant payload, and its effect is read straight afterwards from the target's editor state or
 * from the calls and render lanes the fake records. The cases pin down how strictly payloads are
 * matched, and which commands an empty listing, a running render or an absent listing holds back.
 */
#include "Features/Shell/AppCommands.h"
#include "Features/Shell/CommandBus.h"
#include "Features/ProjectEditor/EditorCommands.h"
#include "Features/ProjectEditor/FakeEditorTarget.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

class EditorCommandsTest : public ::testing::Test {
protected:
    void withMedia() { target.project->photos.append(ProjectPhoto::make(QStringLiteral("/m/a.jpg"), MediaKind::still)); }

    // The order of these members matters: commands is built from bus and target, so both must be
    // declared first, and they outlive it on destruction.
    CommandBus bus;
    FakeEditorTarget target;
    EditorCommands commands{bus, target};
};

TEST_F(EditorCommandsTest, theTabKeysChooseOnlyTabsTheirTextNamesExactly)
{
    const struct {
        QVariant payload;
        GridTab expected;
    } cases[] = {
        {QStringLiteral("ririv"), GridTab::ririv},
        {QStringLiteral("Ririv"), GridTab::vertical},
        {QString(), GridTab::vertical},
        {3, GridTab::vertical},
        {QVariant(), GridTab::vertical},
    };
    // Start on a tab that none of the payloads names, so a refused payload is seen as vertical
    // staying chosen.
    target.editor.selectGridTab(GridTab::vertical);
    for (const auto& c : cases) {
        bus.post(CommandName::selectTab, c.payload);
        EXPECT_EQ(target.editor.gridTab, c.expected) << c.payload.toString().toStdString();
        // Put the tab back after each case; otherwise the accepted "ririv" would still be chosen
        // when "Ririv" is posted, and its refusal would look like a match.
        target.editor.selectGridTab(GridTab::vertical);
    }
    // The loop ended on the vertical tab, so this post is a real tab change and must also move the
    // inspector tab and the editing format.
    bus.post(CommandName::selectTab, QStringLiteral("ririv"));
    EXPECT_EQ(target.editor.inspectorTab, InspectorTab::style) << "the tab change reacts as for a click";
    EXPECT_EQ(target.editor.editingFormat, RenderFormat::ririv9x16);
}

TEST_F(EditorCommandsTest, renderCurrentCutStartsTheFlowForTheEditingFormatsLane)
{
    bus.post(CommandName::renderCurrent);
    EXPECT_TRUE(target.renderLanes.isEmpty()) << "an empty listing renders nothing";

    withMedia();
    target.rendering = true;
    bus.post(CommandName::renderCurrent);
    EXPECT_TRUE(target.renderLanes.isEmpty()) << "nothing while a render runs";

    target.rendering = false;
    // With media and no running render, the first lane is recorded: horizontal, from the editing
    // format nobody has touched yet.
    bus.post(CommandName::renderCurrent);
    // Passing through vertical before factory is what gives the factory tab a vertical format to
    // keep, so the next post records the vertical lane.
    target.editor.selectGridTab(GridTab::vertical);
    target.editor.selectGridTab(GridTab::factory);
    bus.post(CommandName::renderCurrent);
    // Set the format directly, without a tab: portrait4x5 has no lane of its own here and falls
    // under vertical, while ping9x16 gives ping.
    target.editor.editingFormat = RenderFormat::portrait4x5;
    bus.post(CommandName::renderCurrent);
    target.editor.editingFormat = RenderFormat::ping9x16;
    bus.post(CommandName::renderCurrent);
    EXPECT_EQ(target.renderLanes, (QList<RenderFormatLane>{RenderFormatLane::horizontal, RenderFormatLane::vertical,
                                                           RenderFormatLane::vertical, RenderFormatLane::ping}))
        << "a fresh editor renders 16:9; Clip Factory keeps the last cut tab's format";
}

TEST_F(EditorCommandsTest, previewDraftOpensTheSheetForTheLaneLastChosenAutomaticOnlyForAuto)
{
    bus.post(CommandName::previewDraft, QStringLiteral("auto"));
    EXPECT_FALSE(target.editor.showRenderSheet) << "an empty listing has nothing to preview";

    withMedia();
    target.rendering = true;
    // The payloads below name no lane, so this choice has to survive all four posts.
    target.editor.renderLane = RenderFormatLane::ririv;
    const struct {
        QVariant payload;
        bool autoPreview;
    } cases[] = {
        {QStringLiteral("auto"), true}, {QVariant(), false}, {QStringLiteral("Auto"), false}, {1, false},
    };
    for (const auto& c : cases) {
        // Lower the flag before each post, so that finding it raised proves this post opened the
        // sheet.
        target.editor.showRenderSheet = false;
        bus.post(CommandName::previewDraft, c.payload);
        EXPECT_TRUE(target.editor.showRenderSheet) << "even while a render runs";
        EXPECT_EQ(target.editor.autoPreviewOnOpen, c.autoPreview) << c.payload.toString().toStdString();
        EXPECT_EQ(target.editor.renderLane, RenderFormatLane::ririv);
    }
    EXPECT_TRUE(target.renderLanes.isEmpty()) << "no budget question on this road";
}

TEST_F(EditorCommandsTest, aFilmStripsPreviewNamesItsLaneAndTheSheetOpensForIt)
{
    withMedia();
    target.editor.renderLane = RenderFormatLane::horizontal;
    // The payload comes from the same class that reads it back, and its text is checked too:
    // "auto", a colon, then the lane's name.
    const QString payload = EditorCommands::autoPreviewPayload(RenderFormatLane::vertical);
    EXPECT_EQ(payload, QStringLiteral("auto:vertical"));
    bus.post(CommandName::previewDraft, payload);
    EXPECT_TRUE(target.editor.showRenderSheet);
    EXPECT_TRUE(target.editor.autoPreviewOnOpen);
    EXPECT_EQ(target.editor.renderLane, RenderFormatLane::vertical);

    target.editor.showRenderSheet = false;
    // An unknown lane costs the automatic preview but not the sheet, and the lane stays at
    // vertical from the post before.
    bus.post(CommandName::previewDraft, QStringLiteral("auto:sideways"));
    EXPECT_TRUE(target.editor.showRenderSheet);
    EXPECT_FALSE(target.editor.autoPreviewOnOpen) << "a lane that does not exist names nothing";
    EXPECT_EQ(target.editor.renderLane, RenderFormatLane::vertical);
}

TEST_F(EditorCommandsTest, sheetsAndFileCommandsApplyEvenToAnEmptyListing)
{
    // No media is added on purpose: these four commands, unlike a render or a preview, must work
    // on a listing without photos.
    bus.post(CommandName::preflight);
    bus.post(CommandName::clipStudio);
    bus.post(CommandName::addMedia);
    bus.post(CommandName::exportPhotos);
    EXPECT_TRUE(target.editor.showPreflightSheet);
    EXPECT_TRUE(target.editor.showClipStudio);
    EXPECT_EQ(target.addMediaCalls, 1);
    EXPECT_EQ(target.exportCalls, 1);
}

TEST_F(EditorCommandsTest, commandsOfOtherViewsAndAGoneListingChangeNothing)
{
    bus.post(CommandName::newListing);
    bus.post(CommandName::importCard);
    bus.post(CommandName::buildBlueprint);
    EXPECT_EQ(target.edits, 0);

    // With no listing at all, even the commands that an empty listing accepts must do nothing.
    target.project.reset();
    bus.post(CommandName::preflight);
    bus.post(CommandName::addMedia);
    EXPECT_FALSE(target.editor.showPreflightSheet);
    EXPECT_EQ(target.addMediaCalls, 0);
}

TEST_F(EditorCommandsTest, theLibrarysRenderRequestOpensOnlyItsOwnListingsSheet)
{
    // Three requests to ignore: a different id, the right id but as text instead of a QUuid, and
    // no id.
    bus.post(CommandName::openRenderSheet, QUuid::createUuid());
    bus.post(CommandName::openRenderSheet, target.project->id.toString());
    bus.post(CommandName::openRenderSheet);
    EXPECT_FALSE(target.editor.showRenderSheet);

    target.editor.autoPreviewOnOpen = true;
    // Horizontal stands second in the list and is still chosen, so the lane does not simply follow
    // the first format.
    target.project->renderFormats = {RenderFormat::vertical9x16, RenderFormat::horizontal16x9};
    bus.post(CommandName::openRenderSheet, target.project->id);
    EXPECT_TRUE(target.editor.showRenderSheet);
    EXPECT_EQ(target.editor.renderLane, RenderFormatLane::horizontal);
    EXPECT_TRUE(target.editor.autoPreviewOnOpen) << "left as it was";

    // Neither a list without 16:9 nor an empty one offers horizontal, so both fall back to the
    // vertical lane.
    const QList<RenderFormat> noWidescreen[] = {{RenderFormat::ririv9x16}, {}};
    for (const QList<RenderFormat>& formats : noWidescreen) {
        // Start from ping, so that vertical can only come from the request and not from the round
        // before.
        target.editor.renderLane = RenderFormatLane::ping;
        target.project->renderFormats = formats;
        bus.post(CommandName::openRenderSheet, target.project->id);
        EXPECT_EQ(target.editor.renderLane, RenderFormatLane::vertical);
    }
    EXPECT_TRUE(target.renderLanes.isEmpty()) << "no budget question on this road";
}

}  // namespace
