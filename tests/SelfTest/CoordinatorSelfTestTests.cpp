/*
 * Runs the render-coordinator self-test inside the test process and checks its status, its printed
 * lines and the files it leaves. captureCoordinator buffers stdout around one run with the given
 * options. One test uses a small film and a long limit and expects the complete transcript, the
 * other a full-size film and a short limit to reach the timeout. Both set up their temporary roots
 * first, because the run writes files.
 */
#include "SelfTest/CoordinatorSelfTest.h"

#include "Support/AppPaths.h"

#include "support/TempAppRoot.h"
#include "support/TempDirScope.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct CoordinatorOutput {
    int status = -1;
    QStringList lines;
};

CoordinatorOutput captureCoordinator(const SelfTest::CoordinatorRun& options)
{
    // Must come before the run; reading the captured text below also ends the capture, so the
    // second test can start its own.
    testing::internal::CaptureStdout();
    CoordinatorOutput run;
    run.status = SelfTest::runCoordinator(options);
    run.lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    return run;
}

}  // namespace

// The film is a tenth of its size here: the test's own full-size film takes long under the
// sanitizers.
TEST(CoordinatorSelfTestTest, oneRequestGoesFromIdleThroughOneFilmBackToIdle)
{
    TempAppRoot root;
    TempDirScope temp;
    // The first value scales the film, the second is the time limit, set high here so that a slow
    // build still finishes.
    const CoordinatorOutput run = captureCoordinator({0.1, 600});
    EXPECT_EQ(run.status, 0) << run.lines.join('\n').toStdString();
    // Compared as a whole list, so a missing, extra or swapped line fails. The order follows the
    // run: one film, then the queue rebuild, then the empty credit tank and its resume.
    EXPECT_EQ(run.lines, (QStringList{
                             "OK: coordinator starts idle",
                             QString::fromUtf8("OK: start() → rendering"),
                             "OK: second start() while rendering is a no-op",
                             "OK: one output produced",
                             "OK: output file exists on disk",
                             "OK: overallFraction reaches 1.0",
                             QString::fromUtf8("OK: dismissResult() → idle"),
                             "OK: reconcile: edited unit starts queued",
                             "OK: reconcile: superseded backlog entry dropped",
                             "OK: reconcile: replacement inherits the queued intent",
                             "OK: reconcile: untouched unit stays queued",
                             "OK: reconcile: idempotent on a second rebuild",
                             "OK: reconcile: excluded shot's queued work is dropped",
                             "OK: dry tank trips the credits breaker",
                             "OK: paused queue stops draining (no fail-everything march)",
                             QString::fromUtf8("OK: backlog kept .queued — no unit marked failed by the dry tank"),
                             "OK: resumeAfterTopUp() finishes the kept backlog",
                             "OK: breaker cleared after resume",
                             "OK: resume clears the dry-tank error",
                             "Render-coordinator self-test passed.",
                         }));
    const QDir folder(temp.filePath(QStringLiteral("QuintaraCoordTest")));
    // Sorted by name because the list is compared exactly and the folder's own order is not fixed.
    EXPECT_EQ(folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name), (QStringList{"p0.jpg", "p1.jpg"}));
    EXPECT_EQ(folder.entryList({QStringLiteral("*.mp4")}, QDir::Files).size(), 1) << "the film stays for inspection";
    EXPECT_TRUE(QDir(AppPaths::renderCache()).entryList({QStringLiteral("*.mp4")}, QDir::Files).isEmpty())
        << "the seeded clips are removed";
}

TEST(CoordinatorSelfTestTest, aRenderThatDoesNotFinishInTimeEndsWithItsStatus)
{
    TempAppRoot root;
    TempDirScope temp;
    // A full-size film against a limit of 1, so the limit runs out while the render is still
    // going.
    const CoordinatorOutput run = captureCoordinator({1.0, 1});
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(run.lines.isEmpty());
    // The status in the line shows that the render had started and was cut off by the limit, not
    // that it failed to begin.
    EXPECT_EQ(run.lines.last(), QStringLiteral("FAILED: coordinator did not finish (status=rendering)"));
}
