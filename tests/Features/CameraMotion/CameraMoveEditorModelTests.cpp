/*
 * Exercises CameraMoveEditorModel without widgets: the move it loads for an item, the edits made
 * to it and what lands in the store. A test builds a listing, calls keep to store it and note its
 * id, and only then makes a model, since model() finds the listing by that id. Edits stay in the
 * model until a commit, a step or a format switch writes them. The tests never write the photo
 * files, so those about geometry get a pixel size by hand through landscape.
 */
#include "Features/CameraMotion/CameraMoveEditorModel.h"

#include "Models/Listing/Project.h"
#include "Store/ProjectStore.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

namespace {

class CameraMoveModelTest : public ::testing::Test {
protected:
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    QUuid listingID;

    // A listing of `count` stills, the first a clip when asked.
    Project listing(int count, bool videoFirst = false)
    {
        Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak St"));
        // The clip takes index 0, so with it still i sits at photos[i + 1].
        if (videoFirst)
            project.photos.append(ProjectPhoto::make(QStringLiteral("/shoot/walk.mov"), MediaKind::video));
        for (int i = 0; i < count; ++i)
            project.photos.append(ProjectPhoto::make(QStringLiteral("/shoot/%1.jpg").arg(i), MediaKind::still));
        return project;
    }
    void keep(const Project& project)
    {
        listingID = project.id;
        store.setProjects({project});
    }
    const Project& stored() const { return store.projects().first(); }
    CameraMoveEditorModel model(const QUuid& id) { return CameraMoveEditorModel(StoredListing(store, listingID), id); }
    // A model whose still is a 3:2 landscape picture of 1200 × 800 pixels.
    CameraMoveEditorModel landscape(const QUuid& id)
    {
        CameraMoveEditorModel m = model(id);
        m.setPixelSize({1200, 800});
        m.loadMove();
        return m;
    }
};

TEST_F(CameraMoveModelTest, anItemWithoutAMoveShowsTheAutomaticMoveOfItsPlace)
{
    // `still` counts stills only, while the expected preset follows the place among all items.
    // Place 0 gives a push in, place 1 a pan right and place 6 a push in again. With a clip in
    // front, still 0 has place 1 and so pans right.
    const struct {
        bool videoFirst;
        int still;
        CameraMovePreset preset;
    } cases[] = {
        {false, 0, CameraMovePreset::pushIn},
        {false, 1, CameraMovePreset::panRight},
        {false, 6, CameraMovePreset::pushIn},
        {true, 0, CameraMovePreset::panRight},  // the clip counts in the place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.still);
        Project project = listing(7, c.videoFirst);
        // The crop centre and the lane's energy both feed the automatic move, so the expected move
        // below is built from the same 0.3 and calm.
        project.photos[c.still + (c.videoFirst ? 1 : 0)].clip.verticalCropCenterX = 0.3;
        project.verticalStyle.motionEnergy = MotionEnergy::calm;
        keep(project);
        CameraMoveEditorModel m = model(project.photos[c.still + (c.videoFirst ? 1 : 0)].id);
        m.loadMove();
        EXPECT_EQ(m.editFormat(), RenderFormat::vertical9x16);
        EXPECT_FALSE(m.editingEnd());
        EXPECT_TRUE(m.isAuto());
        EXPECT_EQ(m.move(), CameraMovePresets::move(c.preset, 0.3, MotionEnergy::calm));
    }
}

TEST_F(CameraMoveModelTest, followsTheLaneStylesEnergy)
{
    // A lone still has place 0 and gets the push in, whose end zoom carries the energy: energetic
    // goes 0.192 above zoom 1 and calm 0.12, so 1.6 times as far.
    for (const auto& [energy, endZoom] : {std::pair{MotionEnergy::energetic, 1.192}, std::pair{MotionEnergy::calm, 1.12}}) {
        Project project = listing(1);
        project.verticalStyle.motionEnergy = energy;
        keep(project);
        CameraMoveEditorModel m = model(project.photos[0].id);
        m.loadMove();
        EXPECT_NEAR(m.move().end.zoom, endZoom, 1e-9);
    }
}

TEST_F(CameraMoveModelTest, aCropPanAloneLoadsAsAStoredSidewaysMove)
{
    Project project = listing(1);
    // With no stored move, the crop's centre and end become the start and end of a pan: cx runs
    // from 0.2 to 0.8 while cy stays at 0.5 and the zoom at 1. It counts as the user's own move,
    // so isAuto is false.
    project.photos[0].clip.verticalCropCenterX = 0.2;
    project.photos[0].clip.verticalCropEndX = 0.8;
    keep(project);
    CameraMoveEditorModel m = model(project.photos[0].id);
    m.loadMove();
    EXPECT_FALSE(m.isAuto());
    EXPECT_EQ(m.move(), (CameraMove{{0.2, 0.5, 1.0}, {0.8, 0.5, 1.0}, MoveEasing::smooth}));
}

TEST_F(CameraMoveModelTest, savingWritesTheMoveOrNoneAndClearsTheCropOfAnEditedVerticalMove)
{
    // The loop calls useAutomatic in every case. `none` stops there, the other two then zoom, and
    // the last goes back to automatic.
    enum class Edit { none, zoom, automaticAfterZoom };
    const struct {
        RenderFormat format;
        Edit edit;
        bool aiVertical;
        bool storesMove;
        bool keepsCrop;
    } cases[] = {
        {RenderFormat::vertical9x16, Edit::none, false, false, true},
        {RenderFormat::vertical9x16, Edit::zoom, false, true, false},
        {RenderFormat::vertical9x16, Edit::automaticAfterZoom, false, false, true},
        // The crop keys the AI clip a vertical lane makes of the still: it stays.
        {RenderFormat::vertical9x16, Edit::zoom, true, true, true},
        {RenderFormat::horizontal16x9, Edit::zoom, false, true, true},
    };
    for (const auto& c : cases) {
        // The trace number packs the case, tens for the edit and units for the AI flag: the AI
        // zoom case reads 11.
        SCOPED_TRACE(int(c.edit) * 10 + int(c.aiVertical));
        Project project = listing(2);
        project.photos[0].clip.verticalCropCenterX = 0.3;
        project.photos[0].clip.verticalCropEndX = 0.6;
        // Both formats start with a stored move, so a case that expects none proves that the
        // commit removed one, not merely that none was there.
        project.photos[0].verticalMove = CameraMove{{0.1, 0.5, 1.2}, {0.9, 0.5, 1.2}, MoveEasing::linear};
        project.photos[0].horizontalMove = CameraMove{{0.4, 0.5, 1.1}, {0.6, 0.5, 1.1}, MoveEasing::linear};
        if (c.aiVertical) {
            project.verticalWalkthrough = true;
            project.photos[0].clipEngine = MotionEngine::aiCinematic;
            project.setFilm(ProjectPhoto::ids(project.photos), RenderFormat::vertical9x16);
        }
        keep(project);
        if (c.aiVertical) {
            // Guards the setup: without a walk pair in the vertical cut this case would not be
            // about an AI clip, and a kept crop would prove nothing.
            ASSERT_FALSE(stored().pairWalkStills(RenderFormat::vertical9x16).isEmpty());
        }
        CameraMoveEditorModel m = model(project.photos[0].id);
        m.setEditFormat(c.format);
        m.loadMove();
        m.useAutomatic();
        if (c.edit != Edit::none)
            m.setZoom(1.4);
        if (c.edit == Edit::automaticAfterZoom)
            m.useAutomatic();
        const CameraMove shown = m.move();
        m.commit();
        const ProjectPhoto& saved = stored().photos[0];
        // Each format has a move field of its own, so the check reads the one that the edited
        // format writes.
        const auto& written = c.format == RenderFormat::horizontal16x9 ? saved.horizontalMove : saved.verticalMove;
        EXPECT_EQ(written, c.storesMove ? std::optional(shown) : std::nullopt);
        // A vertical zoom clears both crop values, centre and end, unless the AI clip depends on
        // them. A horizontal edit leaves them alone, and so does a return to automatic.
        EXPECT_EQ(saved.clip.verticalCropCenterX.has_value(), c.keepsCrop);
        EXPECT_EQ(saved.clip.verticalCropEndX.has_value(), c.keepsCrop);
        // The neighbouring still must come through the commit unchanged.
        EXPECT_EQ(stored().photos[1], project.photos[1]);
    }
}

TEST_F(CameraMoveModelTest, aFormatSwitchWritesTheFormatShownSoFarThenLoadsTheOther)
{
    Project project = listing(1);
    project.photos[0].horizontalMove = CameraMove{{0.4, 0.5, 1.1}, {0.6, 0.5, 1.1}, MoveEasing::linear};
    project.photos[0].verticalMove = CameraMove{{0.1, 0.5, 1.2}, {0.9, 0.5, 1.2}, MoveEasing::linear};
    keep(project);
    CameraMoveEditorModel m = model(project.photos[0].id);
    m.loadMove();
    m.useAutomatic();
    m.setEditFormat(RenderFormat::horizontal16x9);
    // No commit was called: setEditFormat itself wrote the vertical format before it loaded the
    // other, and an automatic move is stored as none.
    EXPECT_EQ(stored().photos[0].verticalMove, std::nullopt);
    EXPECT_EQ(m.move(), project.photos[0].horizontalMove);
    EXPECT_FALSE(m.isAuto());
}

TEST_F(CameraMoveModelTest, thePickerNamesThePresetWhoseMoveIsExactlyTheMove)
{
    Project project = listing(1);
    keep(project);
    CameraMoveEditorModel m = model(project.photos[0].id);
    m.loadMove();
    m.applyPreset(CameraMovePreset::staticHold);
    EXPECT_EQ(m.matchedPreset(), CameraMovePreset::staticHold);
    m.applyPreset(CameraMovePreset::pushIn);
    EXPECT_EQ(m.matchedPreset(), CameraMovePreset::pushIn);
    // The match is exact, so a zoom change of 0.001 is enough to lose the preset's name.
    m.setZoom(m.zoom() + 0.001);
    EXPECT_EQ(m.matchedPreset(), std::nullopt);
    m.applyPreset(CameraMovePreset::panRight);
    EXPECT_EQ(m.matchedPreset(), std::nullopt);  // its start is off the subject it was built on
    const CameraMove before = m.move();
    // Choosing no preset keeps the move as it is and does not fall back to the automatic one.
    m.choosePreset(std::nullopt);
    EXPECT_EQ(m.move(), before);
    EXPECT_FALSE(m.isAuto());
}

TEST_F(CameraMoveModelTest, theStageFitsThePictureAndDrawsTheRenderersWindow)
{
    Project project = listing(1);
    keep(project);
    CameraMoveEditorModel m = landscape(project.photos[0].id);
    // The smaller of the two scales wins. For 560 × 320 that is min(560/1200, 320/800) = 0.4,
    // giving 480 × 320 with 40 left over on either side; for 600 × 600 it is 0.5, giving 600 × 400
    // with 100 above and below.
    EXPECT_EQ(m.fittedImageFrame({560, 320}), QRectF(40, 0, 480, 320));
    EXPECT_EQ(m.fittedImageFrame({600, 600}), QRectF(0, 100, 600, 400));
    // Without a pixel size there is nothing to fit, so the frame is empty until a picture's size
    // is known.
    m.setPixelSize({});
    EXPECT_EQ(m.fittedImageFrame({560, 320}), std::nullopt);
    m.setPixelSize({1200, 800});
    // A 9:16 window as tall as the photo, at its centre.
    const QRectF window = m.viewRect(QRectF(40, 0, 480, 320), {0.5, 0.5, 1.0});
    // At zoom 1 the window takes the full height of 320 and a width of 320 × 9/16 = 180. The
    // picture starts at x 40 and is 480 wide, so its centre lies at 40 + 240 = 280.
    EXPECT_NEAR(window.height(), 320, 1e-9);
    EXPECT_NEAR(window.width(), 320 * 9.0 / 16.0, 1e-9);
    EXPECT_NEAR(window.center().x(), 280, 1e-9);
}

TEST_F(CameraMoveModelTest, draggingMovesTheEditedWindowWithinThePicture)
{
    // An empty cx or cy means that the start keeps its value. The other cases drag far enough to
    // hit a limit of 0 or 1. Up and down there is no room at zoom 1, where the window is as tall
    // as the picture, so cy stays 0.5; at zoom 1.5 it is 320 / 1.5, about 213, tall and can reach
    // the top.
    const struct {
        const char* name;
        QPointF translation;
        double zoom;
        bool preview;
        std::optional<double> cx;
        std::optional<double> cy;
    } cases[] = {
        {"short of the threshold", {6, 6}, 1.0, false, std::nullopt, std::nullopt},
        {"past the right edge", {900, 0}, 1.0, false, 1.0, 0.5},
        {"past the left edge", {-900, 0}, 1.0, false, 0.0, 0.5},
        {"up at zoom 1 has no room", {0, -200}, 1.0, false, 0.5, 0.5},
        {"up when zoomed in", {0, -900}, 1.5, false, 0.5, 0.0},
        {"in preview", {900, 0}, 1.0, true, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Project project = listing(1);
        project.photos[0].verticalMove = CameraMove::still();
        keep(project);
        CameraMoveEditorModel m = landscape(project.photos[0].id);
        // The start is the keyframe being edited after a load, so this changes the start only, and
        // the end has to come through the drag untouched.
        m.setEditingKeyframe({0.5, 0.5, c.zoom});
        if (c.preview)
            m.setMode(CameraMoveEditorModel::Mode::preview);
        const CameraKeyframe before = m.move().start;
        // Two reports of one drag, each giving the distance from where it began: halfway first,
        // then the full way.
        m.dragChanged({560, 320}, c.translation / 2);
        m.dragChanged({560, 320}, c.translation);
        m.dragEnded();
        EXPECT_DOUBLE_EQ(m.move().start.cx, c.cx.value_or(before.cx));
        EXPECT_DOUBLE_EQ(m.move().start.cy, c.cy.value_or(before.cy));
        EXPECT_EQ(m.move().end, CameraMove::still().end);
    }
}

TEST_F(CameraMoveModelTest, stepsSaveAndWalkTheStillsWithoutWrapping)
{
    Project project = listing(3, true);
    keep(project);
    // Index 2 of the listing, behind the clip, is the second still, which stillPosition counts
    // from 0 as 1.
    const QUuid second = project.photos[2].id;
    CameraMoveEditorModel m = model(second);
    m.loadMove();
    m.applyPreset(CameraMovePreset::drop);
    const CameraMove chosen = m.move();
    EXPECT_EQ(m.stillPosition(), 1);
    EXPECT_TRUE(m.step(+1));
    EXPECT_EQ(stored().photos[2].verticalMove, chosen);
    EXPECT_EQ(m.currentID(), project.photos[3].id);
    EXPECT_TRUE(m.isAuto());
    // On the last still a step returns false and the model stays where it is instead of going
    // round to the first.
    EXPECT_FALSE(m.step(+1));
    EXPECT_EQ(m.currentID(), project.photos[3].id);

    // The clip is no still: a step saves and stays on it.
    CameraMoveEditorModel onClip = model(project.photos[0].id);
    onClip.loadMove();
    EXPECT_FALSE(onClip.step(+1));
    EXPECT_EQ(onClip.currentID(), project.photos[0].id);
}

TEST_F(CameraMoveModelTest, anItemThatLeftTheListingLoadsAndWritesNothing)
{
    Project project = listing(2);
    keep(project);
    CameraMoveEditorModel m = model(project.photos[0].id);
    m.loadMove();
    m.setZoom(1.5);
    Project without = project;
    // The edited still goes and the other moves to index 0. A commit that wrote by its old
    // position would land on that other still, and the comparison with `without` would show it.
    without.photos.removeFirst();
    store.setProjects({without});
    m.commit();
    m.useAutomatic();
    EXPECT_EQ(stored(), without);
    EXPECT_EQ(m.photoIndex(), std::nullopt);
    // Now the listing itself is gone, and a commit must neither fail nor bring it back.
    store.setProjects({});
    m.commit();
    EXPECT_TRUE(store.projects().isEmpty());
}

}  // namespace
