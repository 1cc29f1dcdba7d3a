/*
 * Runs the automatic choice of a clip's best stretch on a listing with one still and one video,
 * and checks what it stores and what it tells the user. The work happens in the background, so a
 * pick starts it, may edit the listing meanwhile, and then waits for the finished signal. A run
 * that cannot be used must leave the trim alone and give a reason; a good one moves the start and
 * stays silent.
 */
#include "Features/MediaGrid/Editing/AutoPickBest.h"

#include "GridEditFixture.h"
#include "support/ColourClips.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class AutoPickBestTest : public GridEditFixture {
protected:
    AutoPickBestTest() : GridEditFixture("sv") {}

    // Runs AI Cut on b and answers what the user was told.
    QStringList pick(const std::function<void()>& meanwhile = {})
    {
        QStringList told;
        AutoPickBest ai(listing, [&](const QString& text) { told.append(text); }, tasks);
        QSignalSpy finished(&ai, &AutoPickBest::finished);
        ai.run(LaneFixtures::id('b'), RenderFormat::horizontal16x9);
        // This edit lands after the run has begun but before its result is handled, since the
        // event loop has not turned yet.
        if (meanwhile)
            meanwhile();
        // The wait counts signals that arrive after it is called, so finished has to come through
        // the event loop and not from inside run.
        EXPECT_TRUE(finished.wait(20000));
        return told;
    }
    void setClip(const QString& path, double start, std::optional<double> length)
    {
        edit([&](Project& project) {
            project.photos[1].path = path;
            project.photos[1].clip.trimStart = start;
            project.photos[1].clip.trimLength = length;
        });
    }

    Tasks tasks{1};
};

}  // namespace

// Without a trim length, the vertical style's 3 seconds apply; a trim of 3.5 on the item takes
// precedence.
TEST_F(AutoPickBestTest, theWindowIsTheTrimElseTheEditedLanesClipLength)
{
    Project project = stored();
    project.verticalStyle.clipDuration = 3;
    EXPECT_DOUBLE_EQ(AutoPickBest::windowLength(project, project.photos[1], RenderFormat::vertical9x16), 3);
    project.photos[1].clip.trimLength = 3.5;
    EXPECT_DOUBLE_EQ(AutoPickBest::windowLength(project, project.photos[1], RenderFormat::vertical9x16), 3.5);
}

TEST_F(AutoPickBestTest, anUnreadableClipOrATrimChangedMeanwhileIsLeftAloneWithAReason)
{
    setClip(root.writeFile(QStringLiteral("broken.mov"), "not a movie"), 0.5, 1);
    EXPECT_EQ(pick(), QStringList{AutoPickBest::unreadableText});
    EXPECT_DOUBLE_EQ(stored().photos[1].clip.trimStart, 0.5);

    setClip(QStringLiteral("relative.mov"), 0.5, 1);
    EXPECT_EQ(pick(), QStringList{AutoPickBest::unreadableText});

    const QString clip = ColourClips::write(root.filePath(QStringLiteral("walk.mp4")), Qt::darkGreen, {.seconds = 2});
    ASSERT_FALSE(clip.isEmpty());
    setClip(clip, 0.5, 1);
    EXPECT_EQ(pick([&] { edit([](Project& project) { project.photos[1].clip.trimLength = 1.5; }); }),
              QStringList{AutoPickBest::trimChangedText});
    EXPECT_DOUBLE_EQ(stored().photos[1].clip.trimStart, 0.5);

    setClip(clip, 0.5, 1);
    EXPECT_TRUE(pick().isEmpty());
    // A window of 1 second in a clip of 2 can start anywhere from 0 to 1. The picture is one flat
    // colour, so the test checks the range and not an exact start.
    EXPECT_GE(stored().photos[1].clip.trimStart, 0);
    EXPECT_LE(stored().photos[1].clip.trimStart, 1);
    EXPECT_EQ(stored().photos[1].clip.trimLength, 1);
}
