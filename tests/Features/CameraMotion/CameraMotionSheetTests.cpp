/*
 * Drives a real CameraMotionSheet over PNG stills written to a temporary folder, then checks its
 * widgets, its model and what reached the store. A test first calls addStills, which fills
 * `project` and puts a copy in the store, and then open, which picks the still by its position in
 * `project`. After that `project` keeps the state from before the edits, so comparing it with the
 * store shows what a button wrote.
 */
#include "Features/CameraMotion/CameraMotionSheet.h"

#include "Features/CameraMotion/CameraMotionStage.h"
#include "Models/Listing/Project.h"
#include "Store/ProjectStore.h"
#include "support/TempAppRoot.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CameraMotionSheetTest : public ::testing::Test {
protected:
    TempAppRoot root;
    // The store takes its defaults and folder from `root`, and members are built in declaration
    // order, so `root` has to stay above it.
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak St"));

    void addStills(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString path = root.filePath(QStringLiteral("still-%1.png").arg(i));
            QImage picture(300, 200, QImage::Format_RGB32);
            // Red grows by 40 per still to tell the pictures apart: 0, 40, 80. It stays within the
            // 255 that QColor allows up to still 6, which gets 240.
            picture.fill(QColor(40 * i, 90, 160));
            picture.save(path);
            project.photos.append(ProjectPhoto::make(path, MediaKind::still));
        }
        store.setProjects({project});
    }
    std::unique_ptr<CameraMotionSheet> open(int at)
    {
        auto sheet = std::make_unique<CameraMotionSheet>(StoredListing(store, project.id), project.photos[at].id);
        sheet->show();
        return sheet;
    }
    const ProjectPhoto& stored(int at) const { return store.projects().first().photos[at]; }
};

TEST_F(CameraMotionSheetTest, opensOnTheVerticalFormatAndLoadsTheStillOffTheMainThread)
{
    addStills(1);
    const auto sheet = open(0);
    EXPECT_TRUE(sheet->formatButton(RenderFormat::vertical9x16)->isChecked());
    EXPECT_TRUE(sheet->modeButton(CameraMoveEditorModel::Mode::edit)->isChecked());
    // Checked before the event loop runs again: the picture loads in the background, so the stage
    // is still empty right after show(). The wait below then runs the loop for up to five seconds
    // until it arrives.
    EXPECT_TRUE(sheet->stage()->image().isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->stage()->image().isNull(); }, 5000));
    EXPECT_EQ(sheet->model().pixelSize(), QSizeF(300, 200));
    // One still: no caption, no stepping, only "Save".
    EXPECT_TRUE(sheet->positionCaption()->isHidden());
    EXPECT_TRUE(sheet->previousButton()->isHidden());
    EXPECT_TRUE(sheet->saveNextButton()->isHidden());
    EXPECT_FALSE(sheet->saveButton()->isHidden());
    EXPECT_EQ(sheet->movePicker()->currentText(), QStringLiteral("Push in"));
}

TEST_F(CameraMotionSheetTest, saveAndNextStoresTheMoveAndOpensTheNextStill)
{
    addStills(3);
    const auto sheet = open(1);
    EXPECT_EQ(sheet->positionCaption()->text(), QStringLiteral("Photo 2 of 3"));
    EXPECT_FALSE(sheet->previousButton()->isHidden());
    sheet->zoomSlider()->setValue(500);
    EXPECT_EQ(sheet->zoomReadout()->text(), QStringLiteral("1.50\u00D7"));
    EXPECT_EQ(sheet->movePicker()->currentText(), QStringLiteral("Custom"));
    // Copied before the click, because saving moves the model on to the next still and move() then
    // describes that one.
    const CameraMove edited = sheet->model().move();
    sheet->saveNextButton()->click();
    EXPECT_EQ(stored(1).verticalMove, edited);
    EXPECT_EQ(sheet->model().currentID(), project.photos[2].id);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->positionCaption()->text(), QStringLiteral("Photo 3 of 3"));
    EXPECT_FALSE(sheet->saveButton()->isHidden());
    EXPECT_TRUE(sheet->saveCloseButton()->isHidden());
    sheet->saveButton()->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(stored(2).verticalMove, std::nullopt);  // the automatic move stores none
}

TEST_F(CameraMotionSheetTest, previewHidesTheEditControlsAndReadsThePositionInWholePercent)
{
    addStills(2);
    const auto sheet = open(0);
    sheet->modeButton(CameraMoveEditorModel::Mode::preview)->click();
    // A widget can be out of sight because a parent is hidden while its own hidden flag is unset,
    // so isVisibleTo is asked as well.
    EXPECT_TRUE(sheet->movePicker()->isHidden() || !sheet->movePicker()->isVisibleTo(sheet.get()));
    EXPECT_TRUE(sheet->previewSlider()->isVisibleTo(sheet.get()));
    EXPECT_FALSE(sheet->zoomSlider()->isVisibleTo(sheet.get()));
    // Taken as thousandths, 257 is 25.7 percent. The expected 25% shows that the readout cuts the
    // fraction off; rounding would give 26%.
    sheet->previewSlider()->setValue(257);
    EXPECT_EQ(sheet->previewReadout()->text(), QStringLiteral("25%"));
    // Going back to the automatic move also leaves preview, which is why the zoom slider is in
    // view again.
    sheet->useAutomaticButton()->click();
    EXPECT_TRUE(sheet->zoomSlider()->isVisibleTo(sheet.get()));
}

TEST_F(CameraMotionSheetTest, theCheckedEasingStaysCheckedWhenChosenAgainAndAnotherIsTakenByToggle)
{
    addStills(1);
    const auto sheet = open(0);
    const auto easing = [&](const QString& text) -> QPushButton* {
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    };
    QPushButton* linear = easing(QStringLiteral("Linear"));
    ASSERT_NE(linear, nullptr);
    // As a screen reader's Toggle does: toggled alone, no click.
    linear->toggle();
    EXPECT_EQ(sheet->model().easing(), MoveEasing::linear);
    EXPECT_TRUE(linear->isChecked());
    // A checkable button on its own would be unchecked by this click. The current easing must stay
    // checked, or no easing would appear chosen.
    linear->click();
    EXPECT_TRUE(linear->isChecked());
    EXPECT_EQ(sheet->model().easing(), MoveEasing::linear);
}

TEST_F(CameraMotionSheetTest, cancelWritesNothing)
{
    addStills(2);
    const auto sheet = open(0);
    sheet->zoomSlider()->setValue(300);
    sheet->reject();
    // The zoom edit lives in the model until a save, so after a cancel the stored listing must
    // still equal `project` in full.
    EXPECT_EQ(store.projects().first(), project);
}

}  // namespace
