#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ProgramRun.h"

#include <gtest/gtest.h>

namespace {

// The montage and overlay self-tests run as the whole program, the way CI runs them: HOME,
// TMPDIR and every XDG folder in a fresh temporary directory, offscreen, no display, no keyring.
// They render real films, so each suite ends in "Slow" and CTest labels it slow.
class PulseFlagRun : public ::testing::Test {
protected:
    using Run = ProgramRun;

    Run run(const QString& flag) { return ProgramRun::of(home, {flag}, {}, std::chrono::seconds(280)); }

    static void expectPassed(const Run& ran, const QString& closing)
    {
        EXPECT_EQ(ran.exitCode, 0) << ran.shown;
        EXPECT_TRUE(ran.lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << ran.shown;
        ASSERT_FALSE(ran.lines.isEmpty()) << ran.shown;
        EXPECT_EQ(ran.lines.last(), closing) << ran.shown;
    }

    // The folder a "<prefix><path>" line names, which must lie in the run's own temporary folder.
    QDir namedFolder(const Run& ran, const QString& prefix) const
    {
        const QStringList named = ran.lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(prefix)));
        EXPECT_EQ(named.size(), 1) << ran.shown;
        const QString path = named.value(0).mid(prefix.size());
        EXPECT_TRUE(path.startsWith(home.filePath(QStringLiteral("TMPDIR")))) << path.toStdString();
        return QDir(path);
    }

    QTemporaryDir home;
};

class PulseSelfTestSlow : public PulseFlagRun {};

TEST_F(PulseSelfTestSlow, rendersEveryFilmAndLeavesTheHitSamplesAndFrameDump)
{
    const Run ran = run(QStringLiteral("--selftest-pulse"));
    expectPassed(ran, QStringLiteral("Ririv self-test passed."));

    // Every film check printed its line, in the run's order.
    const QStringList milestones{QStringLiteral("OK: both pulse variants render"),
                                 QStringLiteral("Rendering Rush 9:16 (velocity, end-to-end)…"),
                                 QStringLiteral("Rendering Website Loop 16:9…"),
                                 QStringLiteral("OK: recipe re-execution: same timeline at native 3840×2160 (trims transfer 1:1)")};
    qsizetype at = -1;
    for (const QString& milestone : milestones) {
        const qsizetype found = ran.lines.indexOf(milestone);
        EXPECT_GT(found, at) << milestone.toStdString() << "\n" << ran.shown;
        at = found;
    }

    const QDir hits = namedFolder(ran, QStringLiteral("Hit samples: "));
    for (const char* sample : {"hit-slam.png", "hit-block.png", "hit-editorial.png", "hit-slam-price.png", "sting-block.png"})
        EXPECT_GT(QFileInfo(hits.filePath(QString::fromLatin1(sample))).size(), 0) << sample;
    const QDir frames = namedFolder(ran, QStringLiteral("Frames: "));
    // A tenth of a second over the first four seconds, then across the rest of the film.
    EXPECT_GE(frames.entryList({QStringLiteral("f-*s.png")}, QDir::Files).size(), 40) << ran.shown;
    EXPECT_TRUE(frames.exists(QStringLiteral("f-00.00s.png")));

    // The studio proxies are removed; the films stay beside the sample media.
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("TMPDIR"))).entryList({QStringLiteral("QuintaraPreview-*")}).isEmpty());
    const QDir films(frames.filePath(QStringLiteral("../QuintaraRirivTest/out")));
    EXPECT_EQ(films.entryList({QStringLiteral("*.mp4")}, QDir::Files).size(), 6) << films.path().toStdString();
}

class OverlaySelfTestSlow : public PulseFlagRun {};

TEST_F(OverlaySelfTestSlow, passesAndLeavesNothingInTheVoiceCache)
{
    const Run ran = run(QStringLiteral("--selftest-overlays"));
    expectPassed(ran, QStringLiteral("Overlay-span self-test passed."));
    // One line per check of every section: a section that skipped its work shows here.
    EXPECT_EQ(ran.lines.filter(QRegularExpression(QStringLiteral("^OK: "))).size(), 87) << ran.shown;
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: voice cache: a tone flip evicts the stale file — one file per key"))) << ran.shown;
    // The cache check stored two takes under one key and removes what stayed.
    QDir data(home.filePath(QStringLiteral("XDG_DATA_HOME")));
    const QStringList voiceFiles = [&] {
        QStringList found;
        for (const QString& app : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            found += QDir(data.filePath(app + QStringLiteral("/Voiceover"))).entryList(QDir::Files);
        return found;
    }();
    EXPECT_TRUE(voiceFiles.isEmpty()) << voiceFiles.join(u',').toStdString();
    // Neither placeholder audio nor its sidecar stays behind.
    QStringList left;
    QDirIterator walk(home.filePath(QStringLiteral("TMPDIR")), {QStringLiteral("qn-*")}, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        left.append(walk.next());
    EXPECT_TRUE(left.isEmpty()) << left.join(u',').toStdString();
}

}  // namespace
