/*
 * Checks how one photo of a project becomes a clip preview: the request picks the shot's settings,
 * render() writes a film file from them, and the sheet shows the result or the reason there is
 * none. The first two tests work on the request directly with the fixture's still; the last opens
 * the sheet on the fixture's video, which cannot be loaded as an image.
 */
#include "Features/ClipPreview/ClipPreviewRequest.h"
#include "Features/ClipPreview/ClipPreviewSheet.h"

#include "Models/Listing/Project.h"
#include "Platform/StandardFolders.h"
#include "Store/ProjectStore.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QFileInfo>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The video sits at index 0 and the still at index 1, so a request that lost the photo's place in
// the project would show a wrong index.
class ClipPreviewTest : public ::testing::Test {
protected:
    ClipPreviewTest()
    {
        project.horizontalStyle.clipDuration = 1.0;
        project.horizontalStyle.motionEnergy = MotionEnergy::energetic;
        still = ProjectPhoto::make(MediaFixtures::writeJpeg(root.filePath(QStringLiteral("porch.jpg")), QSize(320, 200)),
                                   MediaKind::still);
        // The vertical move and the parallax are set so that the first test can show the request
        // leaves both out.
        still.verticalMove = CameraMove{{0.1, 0.5, 1.3}, {0.9, 0.5, 1.3}, MoveEasing::linear};
        still.parallax = true;
        // The list takes a copy of the still, so its move and parallax have to be set before this
        // line. Later changes go through project.photos[1].
        project.photos = {ProjectPhoto::make(QStringLiteral("/shoot/walk.mov"), MediaKind::video), still};
        store.setProjects({project});
    }

    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak St"));
    ProjectPhoto still;
};

TEST_F(ClipPreviewTest, theRequestIsTheStillsCinemaShotWithoutParallaxOrItsReelMove)
{
    const std::optional<ClipPreviewRequest> request = ClipPreviewRequest::of(project, still.id);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->photo.cameraMove, std::nullopt);  // the renderer takes the automatic move of the index
    EXPECT_FALSE(request->photo.parallax);
    EXPECT_EQ(request->index, 1);
    EXPECT_EQ(request->energy, MotionEnergy::energetic);
    EXPECT_DOUBLE_EQ(request->duration, 1.0);
    EXPECT_EQ(request->photo.path, still.path);

    // A horizontal move set on the photo is carried into the request, where the vertical one was
    // not.
    project.photos[1].horizontalMove = CameraMove{{0.2, 0.5, 1.1}, {0.3, 0.5, 1.1}, MoveEasing::settle};
    EXPECT_EQ(ClipPreviewRequest::of(project, still.id)->photo.cameraMove, project.photos[1].horizontalMove);
    EXPECT_EQ(ClipPreviewRequest::of(project, QUuid::createUuid()), std::nullopt);
}

TEST_F(ClipPreviewTest, rendersAShortSilentCinemaFilmIntoThePrivatePreviewFolder)
{
    const std::optional<ClipPreviewRequest> request = ClipPreviewRequest::of(project, still.id);
    ASSERT_TRUE(request);
    const auto first = request->render();
    ASSERT_TRUE(first) << first.error().description().toStdString();
    const auto second = request->render();
    ASSERT_TRUE(second);
    // Rendering the same request twice gives two files, so a new preview does not overwrite one
    // that may still be playing.
    EXPECT_NE(*first, *second);
    const QFileInfo film(*first);
    EXPECT_TRUE(film.fileName().startsWith(QStringLiteral("QuintaraPreview-")));
    EXPECT_EQ(film.absolutePath(), StandardFolders::caches() + QStringLiteral("/Quintara/QuintaraPreview"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(film.absolutePath()).constData(), &info), 0);
    // The mask keeps the permission bits: the owner has full access to the folder, group and
    // others have none.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const FilmProbe::Facts facts = FilmProbe::read(*first);
    EXPECT_EQ(facts.size, QSize(1920, 1080));
    EXPECT_NEAR(facts.frameRate, 30, 0.01);
    // One second at 30 frames a second is about 30 frames; the tolerance allows for three more or
    // fewer.
    EXPECT_NEAR(facts.duration, 1.0, 0.1);
    EXPECT_FALSE(facts.hasAudio);
}

TEST_F(ClipPreviewTest, aClipCannotBePreviewedAndSaysWhichFile)
{
    ClipPreviewSheet sheet(StoredListing(store, project.id), project.photos[0].id);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isGenerating(); }, 20000));
    // Named, with why it is no picture.
    EXPECT_TRUE(sheet.statusLabel()->text().startsWith(QStringLiteral("\u26A0 Could not load image walk.mov: ")))
        << sheet.statusLabel()->text().toStdString();
    EXPECT_TRUE(sheet.filmPath().isEmpty());
    // Without a film there is no player, yet the render button stays enabled so the user can try
    // again.
    EXPECT_EQ(sheet.player(), nullptr);
    EXPECT_TRUE(sheet.rerenderButton()->isEnabled());
    EXPECT_EQ(sheet.fileLabel()->text(), QStringLiteral("walk.mov"));
}

}  // namespace
