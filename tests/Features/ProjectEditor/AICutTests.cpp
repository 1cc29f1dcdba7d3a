/*
 * Covers the automatic choice of clip starts: candidates() selects the clips, run() passes each to
 * an analyser and stores the start it returns, and statusNote() words the count. Clips enter the
 * listing through host.write, and the fixture's analyser replaces the reading of video. run()
 * returns while the work goes on, so tests wait for settled() before they read the trims.
 */
#include "Features/ProjectEditor/AICut.h"

#include "EditorViewFixture.h"
#include "support/StoreFixtures.h"

#include <atomic>
#include <chrono>
#include <thread>

using StoreFixtures::waitUntil;

namespace {

class AICutTest : public EditorViewFixture {
protected:
    AICutTest() { host.open(listing.id); }

    // Puts the clip in both the photo list and the horizontal cut, since only items of the cut are
    // considered. The cut is dereferenced, so the listing must already have one.
    QUuid addClip(double trimStart = 0, std::optional<double> trimLength = std::nullopt,
                  std::optional<double> clipSeconds = std::nullopt)
    {
        ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/media/clip%1.mov").arg(count++), MediaKind::video);
        item.clip.trimStart = trimStart;
        item.clip.trimLength = trimLength;
        item.clipSeconds = clipSeconds;
        host.write(listing.id, [&](Project& project) {
            project.photos.append(item);
            project.horizontalCut->append(item.id);
        });
        return item.id;
    }

    // Reads the listing afresh on each call. The id must still be present, because the search
    // result is dereferenced without a check.
    const ProjectPhoto& item(const QUuid& id) const
    {
        return *std::ranges::find(host.listing()->photos, id, &ProjectPhoto::id);
    }

    // Answers 2.5 s for every clip but those marked unreadable; the first call can be held.
    AICut::Analyser analyser()
    {
        // lengths is a plain list, so tests read it only once the run has settled. calls and hold
        // are atomic because both threads use them during the run.
        return [this](const QString& path, double length, std::stop_token) -> std::optional<double> {
            lengths.append(length);
            ++calls;
            while (hold)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (path.endsWith(unreadable))
                return std::nullopt;
            return 2.5;
        };
    }

    bool settled() const { return !editor->state().aiCutRunning; }

    int count = 0;
    QString unreadable = QStringLiteral("none");
    QList<double> lengths;
    std::atomic<bool> hold = false;
    std::atomic<int> calls = 0;
};

}  // namespace

TEST_F(AICutTest, onlyUntouchedVideosOfTheCutAreCandidates)
{
    // A start of 0.009 still counts as untouched while 0.01 does not, and a trim length rules a
    // clip out even at start 0.
    const QUuid fresh = addClip(0);
    const QUuid almost = addClip(0.009);
    addClip(0.01);
    addClip(0, 3.0);
    host.write(listing.id, [&](Project& project) {
        ProjectPhoto still = ProjectPhoto::make(QStringLiteral("/media/s.jpg"), MediaKind::still);
        project.photos.append(still);
        project.horizontalCut->append(still.id);
    });
    QList<QUuid> ids;
    for (const ProjectPhoto& each : AICut::candidates(*host.listing(), RenderFormat::horizontal16x9))
        ids.append(each.id);
    EXPECT_EQ(ids, QList<QUuid>({fresh, almost}));
    EXPECT_EQ(AICut::statusNote(1), QStringLiteral("AI cut 1 clip \u2014 review any of them in Trim Clips."));
    EXPECT_EQ(AICut::statusNote(0), QStringLiteral("AI cut 0 clips \u2014 review any of them in Trim Clips."));
}

TEST_F(AICutTest, eachCandidateGetsItsStartAndTheNoteCountsThem)
{
    host.write(listing.id, [](Project& project) { project.horizontalStyle.clipDuration = 5; });
    const QUuid own = addClip(0, std::nullopt, 3.0);
    const QUuid plain = addClip();
    const QUuid handSet = addClip(1.0);
    open();
    AICut::run(*editor, analyser());
    EXPECT_TRUE(editor->state().aiCutRunning);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    // The clip of known length is analysed over its own 3 s, the other over the style's 5 s. The
    // hand-set clip is never passed on.
    EXPECT_EQ(lengths, QList<double>({3.0, 5.0}));
    EXPECT_EQ(item(own).clip.trimStart, 2.5);
    EXPECT_EQ(item(plain).clip.trimStart, 2.5);
    EXPECT_FALSE(item(plain).clip.trimLength);
    EXPECT_EQ(item(handSet).clip.trimStart, 1.0);
    EXPECT_EQ(editor->state().aiCutStatus, AICut::statusNote(2));
    // Nothing left to cut: a second run does nothing.
    AICut::run(*editor, analyser());
    EXPECT_FALSE(editor->state().aiCutRunning);
}

TEST_F(AICutTest, aHandTrimDuringTheRunAndAnUnreadableClipAreLeftAlone)
{
    const QUuid trimmedMeanwhile = addClip();
    const QUuid unreadableClip = addClip();
    const QUuid gone = addClip();
    const QUuid fine = addClip();
    unreadable = item(unreadableClip).path;
    open();
    // Set before run() so that the first call blocks. Once calls is 1 the run is under way, and
    // the edits below land in the middle of it.
    hold = true;
    AICut::run(*editor, analyser());
    ASSERT_TRUE(waitUntil([&] { return calls.load() == 1; }));
    host.write(listing.id, [&](Project& project) {
        for (ProjectPhoto& each : project.photos)
            if (each.id == trimmedMeanwhile)
                each.clip.trimLength = 2.0;
        project.photos.removeIf([&](const ProjectPhoto& each) { return each.id == gone; });
    });
    hold = false;
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(item(trimmedMeanwhile).clip.trimStart, 0);
    EXPECT_EQ(item(unreadableClip).clip.trimStart, 0);
    EXPECT_EQ(item(fine).clip.trimStart, 2.5);
    // Of four clips, one was trimmed, one unreadable and one removed, which leaves 1.
    EXPECT_EQ(editor->state().aiCutStatus, AICut::statusNote(1));
}
