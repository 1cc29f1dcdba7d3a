/*
 * Checks the pure functions behind the sheet's rows, without any widget. A unit is one row and may
 * stand for two stills, so the tests follow both directions: from moved rows to the order of photo
 * ids in the lane, and from a unit back to its stills and crop targets. The fixture gives each
 * test a fresh listing of five stills that are all in the horizontal cut. A last test pins the
 * short texts and the automatic pans.
 */
#include "Features/ClipSetup/ClipSetupLanes.h"

#include "Models/Listing/Project.h"

#include <gtest/gtest.h>

namespace {

ProjectPhoto shot(const char* name, MediaKind kind = MediaKind::still)
{
    return ProjectPhoto::make(QStringLiteral("/listing/") + QString::fromUtf8(name), kind);
}

// The label and the thumbnail are both the photo's path, and the id is set too, so a lookup can
// succeed by id or by file.
ClipUnit studioUnit(const ProjectPhoto& photo)
{
    ClipUnit unit;
    unit.label = photo.path;
    unit.thumbnailPath = photo.path;
    unit.photoID = photo.id;
    unit.kind = ClipUnit::Studio{photo.path, false};
    return unit;
}

// Both ids and both paths are filled in; tests that need the fallback by file clear or replace the
// ids on a copy.
ClipUnit pairUnit(const ProjectPhoto& a, const ProjectPhoto& b)
{
    ClipUnit unit;
    unit.thumbnailPath = a.path;
    unit.photoID = a.id;
    unit.partnerPhotoID = b.id;
    unit.kind = ClipUnit::KlingPair{a.path, b.path, 5, false};
    return unit;
}

class ClipSetupLanesTest : public ::testing::Test {
protected:
    ClipSetupLanesTest()
    {
        project.photos = {shot("a.jpg"), shot("b.jpg"), shot("c.jpg"), shot("d.jpg"), shot("e.jpg")};
        for (const ProjectPhoto& p : project.photos)
            ids.append(p.id);
        // The cut starts with all five shots; tests that need some left out assign a shorter list.
        project.horizontalCut = ids;
    }
    Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak St"));
    // The ids in listing order, so ids[0] is a.jpg and ids[4] is e.jpg, which lets the expected
    // orders be read as letters.
    QList<QUuid> ids;
};

}  // namespace

TEST_F(ClipSetupLanesTest, aDraggedPairMovesBothStillsAndTheOthersKeepTheirPlaces)
{
    // The cut holds a, (b→c) as a pair and e; d sits outside it, after the cut in the lane's order.
    project.horizontalCut = QList<QUuid>{ids[0], ids[1], ids[2], ids[4]};
    const QList<ClipUnit> units{studioUnit(project.photos[0]), pairUnit(project.photos[1], project.photos[2]),
                                studioUnit(project.photos[4])};
    // The target is an insertion place between rows, counted before the dragged row is taken out.
    // Row 1 to place 0 gives the pair, a, e.
    const QList<ClipUnit> moved = ClipSetupLanes::movedUnits(units, {1}, 0);
    ASSERT_EQ(moved.size(), 3);
    EXPECT_EQ(moved[0].photoID, ids[1]);
    const QList<QUuid> order = ClipSetupLanes::laneOrderAfterMove(project, RenderFormat::horizontal16x9, moved);
    // The pair spreads into b and c side by side, then come a and e. The shot d has no row, so it
    // keeps its place behind the cut: b, c, a, e, d.
    EXPECT_EQ(order, (QList<QUuid>{ids[1], ids[2], ids[0], ids[4], ids[3]}));

    // The last row dropped at the very end, and a drop onto its own place, change nothing.
    EXPECT_EQ(ClipSetupLanes::movedUnits(units, {2}, 3), units);
    // Place 0 is where row 0 already is.
    EXPECT_EQ(ClipSetupLanes::movedUnits(units, {0}, 0), units);
    // Place 2 lies in front of the old row 2. Once row 0 is lifted out, that is index 1: the pair,
    // a, e.
    EXPECT_EQ(ClipSetupLanes::movedUnits(units, {0}, 2)[1].photoID, ids[0]);

    // A unit whose shot left the listing brings no ids; the others keep their lane order.
    ClipUnit gone = studioUnit(shot("gone.jpg"));
    const QList<QUuid> kept =
        ClipSetupLanes::laneOrderAfterMove(project, RenderFormat::horizontal16x9, {gone, units[2], units[0], units[1]});
    EXPECT_EQ(kept, (QList<QUuid>{ids[4], ids[0], ids[1], ids[2], ids[3]}));
}

TEST_F(ClipSetupLanesTest, theShotsLeftOutFollowTheCutListOrElseTheExcludedList)
{
    // With a cut list present, the shots left out are those it does not name, here b, d and e.
    project.horizontalCut = QList<QUuid>{ids[0], ids[2]};
    EXPECT_EQ(ProjectPhoto::ids(ClipSetupLanes::excludedPhotos(project, RenderFormat::horizontal16x9)),
              (QList<QUuid>{ids[1], ids[3], ids[4]}));
    // Without a cut list the excluded list decides. The 4:5 format reads the vertical lane's
    // lists.
    project.verticalCut.reset();
    project.verticalExcluded = {ids[3]};
    EXPECT_EQ(ProjectPhoto::ids(ClipSetupLanes::excludedPhotos(project, RenderFormat::portrait4x5)), QList<QUuid>{ids[3]});
    // Ririv and Ping share the Ririv cut list.
    project.ririvCut = QList<QUuid>{ids[0], ids[1], ids[2], ids[3]};
    EXPECT_EQ(ProjectPhoto::ids(ClipSetupLanes::excludedPhotos(project, RenderFormat::ping9x16)), QList<QUuid>{ids[4]});
    EXPECT_EQ(ProjectPhoto::ids(ClipSetupLanes::excludedPhotos(project, RenderFormat::ririv9x16)), QList<QUuid>{ids[4]});
}

TEST_F(ClipSetupLanesTest, unitsLeadBackToTheirStillsByIdElseByFile)
{
    const ClipUnit pair = pairUnit(project.photos[0], project.photos[1]);
    EXPECT_EQ(ClipSetupLanes::clipPhotoIDs(project.photos, pair), (QList<QUuid>{ids[0], ids[1]}));
    // Each target holds the index in the photo list, the path and a label. Only a pair needs "A"
    // and "B" to tell its two pictures apart.
    EXPECT_EQ(ClipSetupLanes::cropTargets(project.photos, pair),
              (QList<ClipSetupLanes::CropTarget>{{0, project.photos[0].path, QStringLiteral("A")},
                                                 {1, project.photos[1].path, QStringLiteral("B")}}));

    ClipUnit byPath = pair;
    // The two stills lose their ids in different ways, one missing and one unknown, but the
    // partner must still be found through its path.
    byPath.photoID.reset();
    byPath.partnerPhotoID = QUuid::createUuid();  // names nothing: the file decides
    EXPECT_EQ(ClipSetupLanes::partnerIndex(project.photos, byPath), 1);

    // A reframe crops one picture without a label, also when it has a second still.
    ClipUnit reframe;
    reframe.thumbnailPath = project.photos[2].path;
    reframe.kind = ClipUnit::Reframe{QStringLiteral("key"), project.photos[3].path};
    EXPECT_EQ(ClipSetupLanes::cropTargets(project.photos, reframe),
              (QList<ClipSetupLanes::CropTarget>{{2, project.photos[2].path, QString()}}));
    // Both stills count as belonging to the clip although only the first one is cropped.
    EXPECT_EQ(ClipSetupLanes::clipPhotoIDs(project.photos, reframe), (QList<QUuid>{ids[2], ids[3]}));

    const ClipUnit lost = studioUnit(shot("gone.jpg"));
    EXPECT_TRUE(ClipSetupLanes::clipPhotoIDs(project.photos, lost).isEmpty());
    EXPECT_TRUE(ClipSetupLanes::cropTargets(project.photos, lost).isEmpty());
}

TEST(ClipSetupTexts, videoToolSummariesAutoPansAndLengths)
{
    // Each row changes a fresh clip and names the summary expected. No summary at all, rather than
    // an empty text, means that no tool shows.
    const struct {
        const char* name;
        std::function<void(ClipSettings&)> set;
        std::optional<QString> summary;
    } rows[] = {
        {"nothing", [](ClipSettings&) {}, std::nullopt},
        {"loop hides the speed",
         [](ClipSettings& c) {
             c.extendMode = ClipExtendMode::loop;
             c.playbackSpeed = 2;
         },
         QStringLiteral("loop")},
        {"ping-pong keeps the frame tools",
         [](ClipSettings& c) {
             c.extendMode = ClipExtendMode::pingPong;
             c.mirrored = true;
         },
         QStringLiteral("ping-pong · flipped")},
        {"turn, mirror and punch",
         [](ClipSettings& c) {
             c.rotationQuarterTurns = 1;
             c.mirrored = true;
             c.punchScale = 1.2;
         },
         QStringLiteral("90° · flipped · punch 1.20×")},
        {"ramp, reverse, speed and freeze",
         [](ClipSettings& c) {
             // The speed of 9 reads as 4×, so the text shows a capped value. The parts come in a
             // fixed order with the turn last, and a negative quarter turn keeps its sign.
             c.speedRamp = SpeedRamp{1, 2, 2.5, 0.2};
             c.reversed = true;
             c.playbackSpeed = 9;
             c.freezeSec = 0.5;
             c.rotationQuarterTurns = -1;
         },
         QStringLiteral("ramp 2× · reversed · 4× · freeze +0.5s · -90°")},
        {"a ramp that goes nowhere and a tiny freeze",
         [](ClipSettings& c) {
             // A ramp without effect and a freeze of 0.04 s are left out, so only the speed
             // remains.
             c.speedRamp = SpeedRamp{2, 1, 3, 0};
             c.freezeSec = 0.04;
             c.playbackSpeed = 0.5;
         },
         QStringLiteral("0.5×")},
    };
    for (const auto& row : rows) {
        ProjectPhoto photo = shot("walk.mov", MediaKind::video);
        row.set(photo.clip);
        EXPECT_EQ(ClipSetupLanes::videoToolsSummary(photo), row.summary) << row.name;
    }

    // Opposite orbits pan in opposite directions, given as start and end centres across the
    // picture.
    EXPECT_EQ(ClipSetupLanes::autoPan(BRollMove::orbitLeft), std::make_pair(0.62, 0.38));
    EXPECT_EQ(ClipSetupLanes::autoPan(BRollMove::orbitRight), std::make_pair(0.38, 0.62));
    EXPECT_EQ(ClipSetupLanes::autoPan(BRollMove::pushIn), std::make_pair(0.4, 0.6));
    // The length is cut down to whole seconds, not rounded: 4.9 reads "4s".
    EXPECT_EQ(ClipSetupLanes::secondsText(4.9), QStringLiteral("4s"));
    EXPECT_EQ(ClipSetupLanes::secondsText(5), QStringLiteral("5s"));
}
