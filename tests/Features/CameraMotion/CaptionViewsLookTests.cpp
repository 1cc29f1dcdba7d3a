/*
 * Draws four views over one listing and compares each with a stored reference picture. The
 * fixture's constructor writes the listing and opens the editor; a test then builds its view,
 * waits for what that view loads in the background and passes it to looksAs, which sizes, shows
 * and captures it. The wait matters, since a view captured too early would lack its pictures or
 * rows. The captions test also checks that button texts fit at the narrowest panel width.
 */
#include "Features/BeatHits/BeatHitsPanel.h"
#include "Features/CameraMotion/CameraMotionSheet.h"
#include "Features/CameraMotion/CameraMotionStage.h"
#include "Features/Captions/CaptionsPanel.h"
#include "Features/MediaDetail/MediaDetailStage.h"
#include "Features/MediaDetail/PhotoDetailView.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Features/ProjectEditor/InspectorColumn.h"
#include "Features/Shell/AppStyle.h"
#include "Platform/Tasks.h"
#include "support/HolidayScope.h"
#include "support/MediaFixtures.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/TextFit.h"
#include "support/WidgetShot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

// The camera-move sheet, the Captions and Hits panels and the detail viewer over one listing of
// two stills, each drawn once its pictures have loaded and compared with its reference picture.
class CaptionViewsLookTest : public EditorViewFixture {
protected:
    CaptionViewsLookTest()
    {
        AppStyle::apply();
        host.open(listing.id);
        host.write(listing.id, [&](Project& project) {
            for (int i = 0; i < 2; ++i) {
                ProjectPhoto still = ProjectPhoto::make(
                    MediaFixtures::writeJpeg(root.filePath(QStringLiteral("room-%1.jpg").arg(i)), QSize(600, 400)),
                    MediaKind::still);
                // Only the first still gets a title, so the views have both a captioned and an
                // uncaptioned shot to draw.
                still.horizontalOverlayText = i == 0 ? std::optional<QString>(QStringLiteral("Chef's Kitchen")) : std::nullopt;
                project.photos.append(still);
            }
            project.setFilm(ProjectPhoto::ids(project.photos), RenderFormat::horizontal16x9);
            // The middle hit is empty, so the list holds an empty entry between two filled ones.
            project.ririvHits = QList<QString>{QStringLiteral("Just Listed"), QString(), QStringLiteral("Tour today")};
        });
        open();
    }

    ::testing::AssertionResult looksAs(QWidget& view, QSize size, const char* reference)
    {
        view.resize(size);
        view.show();
        // Finished background work reaches the widgets only through the event loop, and handling
        // it can start more work. One round could therefore capture a view half updated; three let
        // such follow-up work settle.
        for (int round = 0; round < 3; ++round) {
            Tasks::shared().waitForAll();
            QCoreApplication::processEvents();
        }
        return matchesScreenshot(widgetShot(view, QColor(30, 30, 30)),
                                 QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/"))
                                                 + QString::fromLatin1(reference)));
    }
    const Project& stored() const { return store.projects().first(); }

    // Members are built before the constructor body runs and last until the test ends, so this
    // scope covers the drawing of each view.
    HolidayScope plainDay{std::nullopt};
};

TEST_F(CaptionViewsLookTest, theCameraMotionSheetLooksAsItsReferencePicture)
{
    CameraMotionSheet sheet(StoredListing(store, listing.id), stored().photos[1].id);
    sheet.show();
    // The model needs the picture's pixel size to turn a drag into a move, so the drag below has
    // to wait for the picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.stage()->image().isNull(); }, 5000));
    // Comes before the drag, so that the end window moves and not the start. No dragEnded follows,
    // so the picture shows a drag still under way.
    sheet.model().setEditingEnd(true);
    sheet.model().dragChanged(QSizeF(CameraMotionStage::kWidth, CameraMotionStage::kHeight), QPointF(120, 0));
    EXPECT_TRUE(looksAs(sheet, sheet.sizeHint(), "CameraMotionSheet.png"));
}

TEST_F(CaptionViewsLookTest, theCaptionsAndHitsPanelsLookAsTheirReferencePictures)
{
    CaptionsPanel captions(*editor, {[] { return ClaudeConnection{}; }, [] { return false; }});
    // The rows are not there right after construction; they arrive once the event loop runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !captions.rows().isEmpty(); }, 2000));
    EXPECT_TRUE(looksAs(captions, QSize(360, 520), "CaptionsPanel.png"));
    // As narrow as the inspector gets, beside its scroll bar.
    captions.resize(InspectorColumn::leastWidth - captions.style()->pixelMetric(QStyle::PM_ScrollBarExtent), 520);
    // Lets the layout take the new width before the buttons are measured.
    QCoreApplication::processEvents();
    for (QPushButton* button : captions.findChildren<QPushButton*>())
        if (button->isVisible() && !button->text().isEmpty()) {
            EXPECT_TRUE(showsTextWhole(*button));
        }
    BeatHitsPanel hits(*editor);
    EXPECT_TRUE(looksAs(hits, QSize(360, 420), "BeatHitsPanel.png"));
}

TEST_F(CaptionViewsLookTest, theDetailViewerLooksAsItsReferencePicture)
{
    PhotoDetailView viewer(stored(), stored().photos[0].id);
    viewer.resize(760, 580);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.isLoading(); }, 5000));
    EXPECT_TRUE(looksAs(viewer, QSize(760, 580), "PhotoDetailView.png"));
}

}  // namespace
