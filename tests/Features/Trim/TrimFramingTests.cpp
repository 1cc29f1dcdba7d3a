/*
 * Checks how a clip is framed in a 9:16 crop: the arithmetic of centres and offsets, the pan
 * strip, and which controls the sheet shows for which picture shape. The arithmetic and model
 * tests run on the fake bench, where results arrive once the scheduler is drained, while two tests
 * build a real TrimSheet and drive its widgets. Centres are fractions of the picture's width, from
 * 0 at the left to 1 at the right. The last test covers the motion estimate behind the shutter
 * blur, which like the subject search must not reach a clip the sheet has since moved to.
 */
#include "Features/Trim/TrimFramingBlock.h"
#include "Features/Trim/TrimInlineTransport.h"
#include "Features/Trim/TrimLiveLook.h"
#include "Features/Trim/TrimPanStrip.h"
#include "Features/Trim/TrimSheet.h"
#include "Features/Trim/TrimSheetModel.h"
#include "TrimFakes.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using FramingBench = TrimFakes::Bench;
using Pan = TrimSheetModel::PanMode;

TEST(TrimFramingTest, theWindowOffsetPanModesSlidersAndTheDragMoveTheCentres)
{
    // A 16:9 picture on the 533-point stage is 947.56 points wide.
    const double videoW = 16.0 / 9.0 * 533;
    // Half the picture less half of a 300-point window, 473.78 - 150 = 323.78, is as far as the
    // picture can move before its edge comes inside the window.
    EXPECT_NEAR(TrimSheetModel::cropOffsetX(videoW, 0), 323.78, 0.01);
    EXPECT_NEAR(TrimSheetModel::cropOffsetX(videoW, 1), -323.78, 0.01);
    EXPECT_NEAR(TrimSheetModel::cropOffsetX(videoW, 0.5), 0, 1e-9);
    // A 200-point picture is narrower than the window, so its two limits, -50 and 50, change
    // places and a plain clamp would have no valid range.
    EXPECT_NEAR(TrimSheetModel::cropOffsetX(200, 0.5), 100 - 150, 1e-9) << "crossed bounds: the left one wins";

    FramingBench bench(1, RenderFormat::vertical9x16);
    TrimSheetModel& m = bench.loaded();
    ASSERT_TRUE(m.sourceHasHorizontalSlack());
    struct Mode {
        Pan mode;
        double start;
        double end;
    };
    // The order matters: custom keeps the centres it finds, so its 0.8 and 0.2 are those left by
    // rightToLeft just before it.
    for (const Mode& c : {Mode{Pan::leftToRight, 0.2, 0.8}, Mode{Pan::rightToLeft, 0.8, 0.2}, Mode{Pan::custom, 0.8, 0.2},
                          Mode{Pan::center, 0.5, 0.5}}) {
        // A value that none of the modes sets, so the check below proves that setPanMode wrote the
        // display centre.
        m.displayCenter = 0.33;
        m.setPanMode(c.mode);
        EXPECT_EQ(m.startCenter, c.start);
        EXPECT_EQ(m.endCenter, c.end);
        EXPECT_EQ(m.displayCenter, c.start) << "the crop preview shows the start";
    }
    m.setPanMode(Pan::custom);
    m.setPanEnd(0.9);
    EXPECT_EQ(m.displayCenter, 0.9) << "the preview shows the centre being edited";
    // Out of range on purpose: the centre is held at 0, and the preview shows the held value, not
    // -2.
    m.setPanStart(-2);
    EXPECT_EQ(m.startCenter, 0);
    EXPECT_EQ(m.displayCenter, 0);

    // 100 points right from "Pan →": the picture follows the pointer, the window goes left.
    m.setPanMode(Pan::leftToRight);
    m.displayCenter = 0.5;
    // 100 / 947.56 is 0.1055, taken off the three centres alike: 0.2 becomes 0.0945, 0.8 becomes
    // 0.6945 and 0.5 becomes 0.3945. Moving by hand also turns the preset into custom.
    m.dragFraming(100 / videoW);
    EXPECT_NEAR(m.startCenter, 0.0945, 1e-4);
    EXPECT_NEAR(m.endCenter, 0.6945, 1e-4);
    EXPECT_NEAR(m.displayCenter, 0.3945, 1e-4);
    EXPECT_EQ(m.panMode, Pan::custom);
    // The distance is the total since the drag began, not a step since the last call: the end is
    // 0.8 - 0.3166 = 0.4834, not 0.6945 - 0.3166. The start would be -0.1166 and is held at 0.
    m.dragFraming(300 / videoW);
    EXPECT_EQ(m.startCenter, 0) << "the start pins at the edge";
    EXPECT_NEAR(m.endCenter, 0.8 - 300 / videoW, 1e-9) << "while the end moves on";
    m.endStageDrag();
    EXPECT_FALSE(m.dragCenters);
}

TEST(TrimFramingTest, frameOnSubjectCentresAFixedCropOnTheSubjectAsTheClipIsShown)
{
    struct Case {
        int turns;
        bool mirrored;
        double center;
    };
    // The subject lies at (0.3, 0.4) of the still, and the crop needs its x as shown. Mirroring
    // gives 1 - 0.3 = 0.7; one turn gives 1 - 0.4 = 0.6, two give 1 - 0.3 = 0.7, and three give
    // the old y, 0.4.
    const QList<Case> cases = {{0, false, 0.3}, {0, true, 0.7}, {1, false, 0.6}, {2, false, 0.7}, {3, false, 0.4}};
    for (const Case& c : cases) {
        // The trace number packs both settings: 1 is the mirrored unturned case, 30 is three
        // turns.
        SCOPED_TRACE(c.turns * 10 + c.mirrored);
        FramingBench bench(1, RenderFormat::vertical9x16);
        TrimSheetModel& m = bench.loaded();
        ASSERT_FALSE(m.poster.isNull());
        m.quarterTurns = c.turns;
        m.mirrored = c.mirrored;
        bench.subject = QRectF(0.2, 0.3, 0.2, 0.2);  // centred at (0.3, 0.4) of the still
        m.frameOnSubject();
        // The answer comes back through the scheduler, so the centres are not settled until the
        // queue has run.
        bench.scheduler.drain();
        EXPECT_EQ(m.panMode, Pan::custom);
        EXPECT_NEAR(m.startCenter, c.center, 1e-9);
        EXPECT_NEAR(m.endCenter, c.center, 1e-9);
        EXPECT_NEAR(m.displayCenter, c.center, 1e-9);
    }

    FramingBench bench(2, RenderFormat::vertical9x16);
    TrimSheetModel& m = bench.loaded();
    bench.subject.reset();
    m.frameOnSubject();
    bench.scheduler.drain();
    EXPECT_EQ(m.panMode, Pan::center) << "no subject: nothing moves";
    EXPECT_EQ(m.startCenter, 0.5);

    // An answer that comes after the sheet moved to another clip is dropped.
    bench.subject = QRectF(0, 0, 0.2, 0.2);
    m.frameOnSubject();
    m.setCurrentID(bench.photo(1).id);
    bench.settle();
    ASSERT_EQ(m.currentID, bench.photo(1).id);
    // One ask for the search that found nothing and one for the dropped answer, so the second
    // search did run. Its subject is centred at 0.1, and applying it would have moved the start
    // away from 0.5.
    EXPECT_EQ(bench.subjectAsks, 2);
    EXPECT_EQ(m.panMode, Pan::center);
    EXPECT_EQ(m.startCenter, 0.5);
}

TEST(TrimFramingTest, thePanStripFitsThePictureAndKeepsTheWindowInsideIt)
{
    // An aspect of zero, as before a picture is known, gives no frame instead of a division by
    // zero.
    EXPECT_FALSE(TrimPanStrip::fittedFrame(QSizeF(300, 100), 0));
    // Here the height is the limit: 100 × 16/9 = 177.78 wide, centred in 300. At aspect 4 the
    // width is the limit, and the height is 300 / 4 = 75.
    const std::optional<QRectF> wide = TrimPanStrip::fittedFrame(QSizeF(300, 100), 16.0 / 9.0);
    ASSERT_TRUE(wide);
    EXPECT_NEAR(wide->width(), 177.78, 0.01);
    EXPECT_NEAR(wide->left(), (300 - 177.78) / 2, 0.01);
    const std::optional<QRectF> tall = TrimPanStrip::fittedFrame(QSizeF(300, 100), 4);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->width(), 300);
    EXPECT_EQ(tall->height(), 75);

    // A 9:16 window in a picture 100 high is 56.25 wide. At centre 0 it stops with its left edge
    // on the picture's, so its middle is 28.125 in.
    const QRectF window = TrimPanStrip::window(*wide, 0, 16.0 / 9.0);
    EXPECT_NEAR(window.width(), 56.25, 0.01);
    EXPECT_NEAR(window.center().x(), wide->left() + 28.125, 0.01);
    EXPECT_NEAR(TrimPanStrip::window(*wide, 1, 16.0 / 9.0).right(), wide->right(), 1e-9);
    EXPECT_NEAR(TrimPanStrip::window(*wide, 0.5, 16.0 / 9.0).center().x(), wide->center().x(), 1e-9);

    // Percentages are cut, not rounded, so 0.999 stays below 100. Yet 0.29 × 100 is slightly under
    // 29 in a double, and a bare cut would read 28.
    for (const auto& [value, text] : {std::pair{0.999, "99 percent"}, {1.0, "100 percent"}, {0.5, "50 percent"}, {0.29, "29 percent"}})
        EXPECT_EQ(TrimFramingBlock::percentText(value), QString::fromUtf8(text));
}

TEST(TrimFramingTest, theFramingBlockShowsOnlyWithSlackAndItsPickerAndSlidersEditTheSheet)
{
    Project project = Project::make(QStringLiteral("Frame"), QStringLiteral("1 Frame Rd"));
    ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/nonexistent/frame.mp4"), MediaKind::video);
    project.photos.append(clip);
    // Both functions refer to the local project, which is declared before the sheet and so
    // outlives it.
    TrimSheetModel::Listing listing{[&project]() -> const Project* { return &project; },
                                    [&project](const std::function<void(Project&)>& change) { change(project); }};
    TrimSheet sheet(listing, clip.id, RenderFormat::vertical9x16);
    sheet.show();
    StoreFixtures::drain();
    TrimSheetModel& m = sheet.model();
    // The clip's file does not exist, so the picture and its aspect are put in by hand, after the
    // drain has let the sheet's own loading finish.
    m.poster = QImage(160, 90, QImage::Format_ARGB32);
    m.posterAspect = 16.0 / 9.0;
    // The fields are written directly, which tells the widgets nothing; this call makes them look
    // at the model again.
    m.toolEdited(false);
    TrimFramingBlock* block = sheet.framing();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->isVisible());
    QPushButton* frameOnSubject = sheet.button(QStringLiteral("Frame on subject"));
    ASSERT_NE(frameOnSubject, nullptr);
    EXPECT_TRUE(frameOnSubject->isVisible());
    EXPECT_TRUE(frameOnSubject->isEnabled());

    QPushButton* leftToRight = nullptr;
    for (QPushButton* b : block->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Pan →"))
            leftToRight = b;
    ASSERT_NE(leftToRight, nullptr);
    EXPECT_FALSE(block->startSlider()->isVisible()) << "the sliders belong to Custom";
    leftToRight->click();
    EXPECT_EQ(m.panMode, Pan::leftToRight);
    EXPECT_EQ(m.endCenter, 0.8);
    m.setPanMode(Pan::custom);
    EXPECT_TRUE(block->startSlider()->isVisible());
    EXPECT_EQ(block->endSlider()->accessibleName(), QStringLiteral("Pan end position"));
    // The end centre is still the 0.8 of "Pan →", because switching to custom keeps the centres.
    EXPECT_EQ(block->endSlider()->accessibleDescription(), QStringLiteral("80 percent"));
    // The slider's whole range stands for 0 to 1. The exact comparison below relies on a maximum
    // that divides by four.
    block->startSlider()->setValue(block->startSlider()->maximum() / 4);
    EXPECT_DOUBLE_EQ(m.startCenter, 0.25);
    EXPECT_DOUBLE_EQ(m.displayCenter, 0.25);

    // Turned a quarter, the 16:9 clip is 9:16: nothing to frame.
    m.quarterTurns = 1;
    m.toolEdited(false);
    EXPECT_FALSE(block->isVisible());
    EXPECT_FALSE(frameOnSubject->isVisible());
}

TEST(TrimFramingTest, aClipAlreadyNineBySixteenPlaysAndScrubsOnItsOwnTransportWhileATurnedOneIsBare)
{
    QTemporaryDir folder;
    MediaFixtures::ClipOptions tall;
    // 90 / 160 is exactly 9:16, so the crop takes the whole picture and leaves nothing to pan.
    tall.size = QSize(90, 160);
    tall.seconds = 2;
    tall.audioSampleRate = 0;
    const QString path = MediaFixtures::writeClip(folder.filePath(QStringLiteral("tall.mp4")), tall);
    ASSERT_FALSE(path.isEmpty());
    Project project = Project::make(QStringLiteral("Tall"), QStringLiteral("1 Tall Rd"));
    const ProjectPhoto clip = ProjectPhoto::make(path, MediaKind::video);
    project.photos.append(clip);
    TrimSheetModel::Listing listing{[&project]() -> const Project* { return &project; },
                                    [&project](const std::function<void(Project&)>& change) { change(project); }};
    TrimSheet sheet(listing, clip.id, RenderFormat::vertical9x16);
    sheet.show();
    TrimSheetModel& m = sheet.model();
    // The sheet loads a real file here, so the test waits for player, length, poster and the first
    // seek together; the timeout is only an upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.hasPlayer && m.duration > 0 && !m.poster.isNull() && !m.seekInFlight; },
                                20000));
    ASSERT_FALSE(m.sourceHasHorizontalSlack());
    TrimInlineTransport* transport = sheet.inlineTransport();
    ASSERT_NE(transport, nullptr);
    EXPECT_TRUE(transport->isVisible());
    EXPECT_FALSE(sheet.framing()->isVisible()) << "nothing to frame";
    EXPECT_FALSE(sheet.button(QStringLiteral("Frame on subject"))->isVisible());

    QPushButton* play = transport->playButton();
    EXPECT_EQ(play->accessibleName(), QStringLiteral("Play"));
    play->click();
    EXPECT_TRUE(m.isPlaying);
    EXPECT_EQ(play->accessibleName(), QStringLiteral("Pause"));
    play->click();
    EXPECT_FALSE(m.isPlaying);
    EXPECT_EQ(play->accessibleName(), QStringLiteral("Play"));

    // Held, the scrubber shows the footage at the place; let go, the edited preview comes back.
    const TrimSheetModel::PreviewMode before = m.previewMode;
    QSlider* scrub = transport->scrubber();
    // Pressing the handle opens a scrub that lasts over several value changes, so the original
    // footage stays on show until the release.
    scrub->setSliderDown(true);
    scrub->setValue(TrimInlineTransport::scrubSteps / 2);
    EXPECT_NEAR(m.playheadTime, m.duration / 2, 0.01);
    EXPECT_EQ(m.previewMode, TrimSheetModel::PreviewMode::original);
    scrub->setValue(TrimInlineTransport::scrubSteps * 3 / 4);
    EXPECT_NEAR(m.playheadTime, m.duration * 3 / 4, 0.01);
    scrub->setSliderDown(false);
    EXPECT_EQ(m.previewMode, before);
    // A jump along the groove is a whole scrub at once.
    scrub->setValue(TrimInlineTransport::scrubSteps / 4);
    EXPECT_NEAR(m.playheadTime, m.duration / 4, 0.01);
    EXPECT_EQ(m.previewMode, before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.seekInFlight; }, 10000));
    // The tolerance is a share of the clip: 0.06 of about two seconds is some 0.12 s.
    EXPECT_NEAR(double(scrub->value()) / TrimInlineTransport::scrubSteps, m.playheadTime / m.duration, 0.06)
        << "the scrubber follows the playhead";

    // Mirrored, the picture shows as it renders, without controls; turned a quarter, the clip is
    // wider than 9:16 and is framed instead.
    m.mirrored = true;
    m.toolEdited(false);
    EXPECT_FALSE(transport->isVisible());
    EXPECT_FALSE(sheet.framing()->isVisible());
    // Undone before the turn, so that the transport's absence below is due to the turn alone.
    m.mirrored = false;
    m.quarterTurns = 1;
    m.toolEdited(false);
    EXPECT_FALSE(transport->isVisible());
    EXPECT_TRUE(sheet.framing()->isVisible());
}

TEST(TrimShutterMotionTest, theShutterBlurFollowsTheMotionOfTheFastestSectionOncePerKey)
{
    FramingBench bench(2);
    TrimSheetModel& m = bench.loaded();
    const double in = m.inPoint;
    EXPECT_FALSE(m.fastestSectionMid());
    // Each pair is a start and a rate. The two sections at 3 tie, and the first runs from in + 1
    // to in + 2, so its middle is in + 1.5.
    m.sections = {{in, 1}, {in + 1, 3}, {in + 2, 3}};
    ASSERT_TRUE(m.fastestSectionMid());
    EXPECT_DOUBLE_EQ(*m.fastestSectionMid(), in + 1.5) << "the first of the fastest";
    // The key holds the time in whole tenths of a second, cut off: 5.37 gives 53, so nearby times
    // share one estimate.
    EXPECT_EQ(TrimSheetModel::motionKey(QStringLiteral("/a.mp4"), 5.37), QStringLiteral("/a.mp4|53"));

    m.estimateMotion();
    bench.scheduler.drain();
    EXPECT_TRUE(bench.analyser.motions.isEmpty()) << "no blur, no estimate";
    m.rampBlur = 0.5;
    m.estimateMotion();
    // The repeated request has the same path and time, so the analyser must be asked just once.
    m.estimateMotion();
    bench.scheduler.drain();
    EXPECT_EQ(bench.analyser.motions, QList<double>{in + 1.5}) << "once per key";
    EXPECT_EQ(m.rampMotion, ClipEffects::Motion::directional(0.3));
    EXPECT_EQ(TrimLiveLook::of(m).motion, ClipEffects::Motion::directional(0.3));

    // An estimate that answers after the sheet moved on is dropped.
    m.sections = {{in, 4}};
    // A different answer from the first, so that a late result would show. The new section has
    // another middle and thus another key, which lets a second estimate start.
    bench.analyser.moving = ClipEffects::Motion::directional(1.2);
    m.estimateMotion();
    // The clip changes while the estimate is still queued. The analyser then runs, making two
    // calls, but the 1.2 it returns must not replace the 0.3.
    m.setCurrentID(bench.photo(1).id);
    bench.settle();
    EXPECT_EQ(bench.analyser.motions.size(), 2);
    EXPECT_EQ(m.rampMotion, ClipEffects::Motion::directional(0.3));
}
