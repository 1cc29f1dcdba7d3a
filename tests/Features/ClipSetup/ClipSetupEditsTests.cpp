#include "Features/ClipSetup/ClipSetupEdits.h"

#include "Models/Listing/Project.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

struct ClipSetupEditsCase {
    const char* name;
    std::function<void(Project&)> sheet;   // the sheet's own edit
    std::function<void(Project&)> others;  // what another writer did while the sheet was open
    std::function<void(Project&)> expect;  // from the listing as it opened, what a cancel leaves
};

Project fourShots()
{
    Project listing = Project::make(QStringLiteral("Oak"), QStringLiteral("1 Oak St"));
    for (const char* name : {"/a.jpg", "/b.jpg", "/c.jpg", "/d.jpg"})
        listing.photos.append(ProjectPhoto::make(QString::fromLatin1(name), MediaKind::still));
    const QList<QUuid> ids = ProjectPhoto::ids(listing.photos);
    listing.horizontalCut = QList<QUuid>{ids[0], ids[1], ids[2]};
    return listing;
}

QUuid idOf(const Project& listing, int at) { return listing.photos.at(at).id; }

}  // namespace

// A cancel takes back the sheet's own edits field by field against the listing as it is now:
// what others wrote meanwhile stays, and a shot gone meanwhile is not put back into a lane.
TEST(ClipSetupEdits, aCancelTakesBackOnlyTheSheetsOwnChanges)
{
    const Project opened = fourShots();
    const QUuid a = idOf(opened, 0), b = idOf(opened, 1), c = idOf(opened, 2), d = idOf(opened, 3);
    const QList<ClipSetupEditsCase> cases = {
        {"nobody else wrote",
         [](Project& p) {
             p.photos[0].clipEngine = MotionEngine::aiCinematic;
             p.photos[1].clipSeconds = 4.0;
             p.horizontalCut->removeLast();
         },
         [](Project&) {}, [](Project&) {}},
        {"another wrote a field the sheet left alone",
         [](Project& p) { p.photos[0].clipEngine = MotionEngine::aiCinematic; },
         [](Project& p) { p.photos[0].clipSeconds = 3.0; },
         [](Project& p) { p.photos[0].clipSeconds = 3.0; }},
        {"another wrote the same field after the sheet",
         [](Project& p) { p.photos[0].clipSeconds = 2.0; },
         [](Project& p) { p.photos[0].clipSeconds = 5.0; },
         [](Project& p) { p.photos[0].clipSeconds = 5.0; }},
        {"a shot the sheet took out of the cut was deleted meanwhile",
         [c](Project& p) { p.horizontalCut->removeAll(c); },
         [c](Project& p) { p.photos.removeIf([c](const ProjectPhoto& shot) { return shot.id == c; }); },
         [c](Project& p) {
             p.photos.removeIf([c](const ProjectPhoto& shot) { return shot.id == c; });
             p.horizontalCut->removeAll(c);
         }},
        {"another swapped a shot of the cut for a clip and added one at the end",
         [a, b, c](Project& p) { p.horizontalCut = QList<QUuid>{c, b, a}; },
         [b, d](Project& p) {
             ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/clip.mp4"), MediaKind::video);
             clip.id = QUuid(QStringLiteral("{00000000-0000-0000-0000-0000000000C1}"));
             p.photos.append(clip);
             p.horizontalCut->replace(p.horizontalCut->indexOf(b), clip.id);
             p.horizontalCut->append(d);
         },
         [b, d](Project& p) {
             ProjectPhoto clip = ProjectPhoto::make(QStringLiteral("/clip.mp4"), MediaKind::video);
             clip.id = QUuid(QStringLiteral("{00000000-0000-0000-0000-0000000000C1}"));
             p.photos.append(clip);
             p.horizontalCut->replace(p.horizontalCut->indexOf(b), clip.id);
             p.horizontalCut->append(d);
         }},
        {"the sheet took a shot out and another put it back",
         [c](Project& p) {
             p.horizontalCut->removeAll(c);
             p.horizontalExcluded.append(c);
         },
         [c](Project& p) { p.horizontalExcluded.removeAll(c); }, [](Project&) {}},
    };
    for (const ClipSetupEditsCase& each : cases) {
        SCOPED_TRACE(each.name);
        ClipSetupEdits edits;
        Project now = opened;
        const Project before = now;
        each.sheet(now);
        edits.record(before, now);
        each.others(now);
        edits.revert(now);
        Project expected = opened;
        each.expect(expected);
        EXPECT_EQ(now.horizontalCut, expected.horizontalCut);
        EXPECT_EQ(now.horizontalExcluded, expected.horizontalExcluded);
        EXPECT_EQ(now.photos, expected.photos);
    }
}

// Steps are taken back newest first, each only while its field holds what it wrote: the
// sheet's second edit over another's write goes back to that write, not past it.
TEST(ClipSetupEdits, stepsGoBackNewestFirstAndStopAtAnotherWritersValue)
{
    Project now = fourShots();
    ClipSetupEdits edits;
    const auto sheetWrites = [&](const std::function<void(Project&)>& change) {
        const Project before = now;
        change(now);
        edits.record(before, now);
    };
    sheetWrites([](Project& p) { p.photos[0].clipEngine = MotionEngine::aiCinematic; });
    now.photos[0].clipEngine = MotionEngine::studioMotion;  // a promotion, say
    sheetWrites([](Project& p) { p.photos[0].clipEngine = MotionEngine::aiCinematic; });
    sheetWrites([](Project& p) { p.photos[2].motionStyle = MotionStyle::auto_; });  // no change: no step
    edits.revert(now);
    EXPECT_EQ(now.photos[0].clipEngine, MotionEngine::studioMotion);
}
