/*
 * Runs the program's self-test, diagnostic and proof flags as child processes and checks their
 * exit codes, the lines they print and the files they leave or remove. RenderFlagRun owns the
 * temporary home and starts the runs. Its expectPasses serves flags that print "OK: " lines, while
 * flags that answer with a few fixed lines or file names are checked line by line. Pictures are
 * compared with committed ones through proofDifference. Files have to be examined inside the test,
 * since the home is deleted together with the fixture.
 */
#include "Platform/Defaults.h"
#include "SelfTest/SampleMedia.h"
#include "Services/Composition/Depth/ModelDepthEstimator.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ProgramRun.h"
#include "support/TestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

namespace {

// One render self-test run as the whole program, the way CI runs it: HOME, TMPDIR and every XDG
// folder in a fresh temporary directory, offscreen, no display, no keyring. Each flag is its own
// suite, so each is a CTest entry of its own; the ones that render carry "Render" in their name.
class RenderFlagRun : public ::testing::Test {
protected:
    using Run = ProgramRun;

    // The limit holds for one child process, so a test that starts several may take a multiple of
    // it.
    Run run(const QStringList& arguments) { return ProgramRun::of(home, arguments, {}, std::chrono::seconds(280)); }

    // Whether a file or folder of that name stands anywhere under the run's temporary folder.
    bool leftInTemporary(const QString& name) const
    {
        QDirIterator it(temporary(QString()), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        // Compares the whole last part of the path, so "diag-clip.mp4" is not found through
        // "diag-clip-full.mp4". A temporary folder that does not exist yields no entries and thus
        // false.
        while (it.hasNext())
            if (QFileInfo(it.next()).fileName() == name)
                return true;
        return false;
    }

    // An empty name gives the folder with its trailing slash. The startsWith checks below rely on
    // that slash, as without it a sibling such as "TMPDIR2" would match too.
    QString temporary(const QString& name) const { return home.filePath(QStringLiteral("TMPDIR/") + name); }

    // For flags that report each check on a line of its own. The run is returned so that a test
    // can look for particular lines, and failures are already recorded by then, so a caller may
    // ignore the result.
    Run expectPasses(const QStringList& arguments, const QString& closingLine)
    {
        Run ran = run(arguments);
        EXPECT_EQ(ran.exitCode, 0) << ran.shown;
        EXPECT_TRUE(ran.lines.filter(QRegularExpression(QStringLiteral("^FAILED"))).isEmpty()) << ran.shown;
        EXPECT_FALSE(ran.lines.filter(QRegularExpression(QStringLiteral("^OK: "))).isEmpty())
            << "a run that checked nothing passed: " << ran.shown;
        if (!closingLine.isEmpty()) {
            EXPECT_FALSE(ran.lines.isEmpty()) << ran.shown;
            // EXPECT does not leave the function, so the list is tested again before last(), which
            // must not be called on an empty list.
            if (!ran.lines.isEmpty()) {
                EXPECT_EQ(ran.lines.last(), closingLine) << ran.shown;
            }
        }
        return ran;
    }

    // GoogleTest builds a new fixture for each test, so nothing carries over from one test to the
    // next, while several runs inside one test share this folder.
    QTemporaryDir home;
};

class FeedRenderFlag : public RenderFlagRun {};

TEST_F(FeedRenderFlag, rendersTheFeedFilmAtItsSizeAndEndsWithItsClosingLine)
{
    const Run ran = expectPasses({QStringLiteral("--selftest-feed")}, QStringLiteral("Feed-format self-test passed."));
    // On a string list contains compares whole entries, so the line has to match from end to end
    // and not just hold this text.
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: 4x5 renders at 1080\u00d71350"))) << ran.shown;
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: forced-local clip drops from AI plans (3 \u2192 2)")))
        << ran.shown;
}

class MixedMediaRenderFlag : public RenderFlagRun {};

TEST_F(MixedMediaRenderFlag, rendersMixedWalkthroughAndPingFilmsAndEndsWithItsClosingLine)
{
    const Run ran = expectPasses({QStringLiteral("--selftest-video")}, QStringLiteral("Mixed-media self-test passed."));
    // The size has to begin with a digit from 1 to 9, so a film reported as "0 KB" does not count
    // towards the two.
    EXPECT_EQ(ran.lines.filter(QRegularExpression(QStringLiteral("^OK: .*\\.mp4 \\([1-9][0-9]* KB\\)$"))).size(), 2)
        << ran.shown;
    EXPECT_FALSE(ran.lines.filter(QRegularExpression(QStringLiteral("^OK: mixed walkthrough render carries"))).isEmpty())
        << ran.shown;
}

class TrimPreviewRenderFlag : public RenderFlagRun {};

TEST_F(TrimPreviewRenderFlag, mapsTrimTimeAndComposesFilmsOfTheEditedLengthThenCleansUp)
{
    const Run ran =
        expectPasses({QStringLiteral("--selftest-trimpreview")}, QStringLiteral("Trim-preview self-test passed."));
    // Anchored only at the start, so each line may go on with its own figures. The count of four
    // catches a composition that was left out.
    EXPECT_EQ(ran.lines.filter(QRegularExpression(QStringLiteral("^OK: composition duration matches the math"))).size(), 4)
        << ran.shown;
    EXPECT_FALSE(leftInTemporary(QStringLiteral("QuintaraTrimPreviewTest")));
}

class TrimLandRenderFlag : public RenderFlagRun {};

TEST_F(TrimLandRenderFlag, rendersTheClipToolsToTheirEditedLengthsThenCleansUp)
{
    const Run ran = expectPasses({QStringLiteral("--selftest-trimland")}, QStringLiteral("Trim-landing self-test passed."));
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: RenderJobFactory carries EVERY clip tool into the job"))) << ran.shown;
    EXPECT_FALSE(leftInTemporary(QStringLiteral("QuintaraTrimLandTest")));
    EXPECT_FALSE(leftInTemporary(QStringLiteral("QuintaraRampLandTest")));
}

class ClipEffectsRenderFlag : public RenderFlagRun {};

TEST_F(ClipEffectsRenderFlag, checksTheLookToolsAndBakesRealClipsThenCleansUp)
{
    const Run ran =
        expectPasses({QStringLiteral("--selftest-clipeffects")}, QStringLiteral("Clip-effects self-test passed."));
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: vertical motion \u2192 streaks at \u03c0/2"))) << ran.shown;
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: all-zero Lens is inert (no bake pass)"))) << ran.shown;
    EXPECT_FALSE(leftInTemporary(QStringLiteral("QuintaraClipEffectsTest")));
}

class CameraMoveRenderFlag : public RenderFlagRun {};

TEST_F(CameraMoveRenderFlag, holdsTheMovesAndRendersThreeFilmsAtTheirSizes)
{
    const Run ran = expectPasses({QStringLiteral("--selftest-motion")}, QStringLiteral("Motion-engine self-test passed."));
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: energy scales the push (1.12 \u2192 1.192)"))) << ran.shown;
    // A stored pan's centres reach the move as they stand.
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: legacy x-pan \u2192 CameraMove(0.3\u21920.7)"))) << ran.shown;
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: horizontal renders at 1920\u00d71080 via the unified engine")))
        << ran.shown;
    // The three film lines begin with their own labels and not with "OK: ", so they are counted
    // separately here.
    EXPECT_EQ(ran.lines.filter(QRegularExpression(QStringLiteral("^(Motion render|Auto montage|Horizontal render): "))).size(), 3)
        << ran.shown;
}

class AutoPickFlag : public RenderFlagRun {};

TEST_F(AutoPickFlag, picksTheSmoothPanForBothWindowsThenCleansUp)
{
    const Run ran = expectPasses({QStringLiteral("--selftest-autopick")}, QStringLiteral("Auto-pick self-test passed."));
    // The bracket matches one character, so the pattern takes "3s window" and "2s window".
    EXPECT_EQ(ran.lines.filter(QRegularExpression(QStringLiteral("^OK: [32]s window"))).size(), 2) << ran.shown;
    EXPECT_FALSE(leftInTemporary(QStringLiteral("QuintaraAutoPickTest")));
}

// The diagnostics run on the sample clip and on a path that is not there: findings either way,
// status 0 both times, and their files only when they got through.
class ClipDiagnosticsRenderFlag : public RenderFlagRun {};

TEST_F(ClipDiagnosticsRenderFlag, inspectsAndComposesTheSampleClipAndReportsAMissingOne)
{
    const QString clip = home.filePath(QStringLiteral("sample.mp4"));
    // Placed beside the temporary folder and not in it, so it cannot be mistaken for something the
    // run left. The 2.0 seconds asked for here come back as "duration=2.0s" in the third part of
    // the inspection line below.
    ASSERT_TRUE(SampleMedia::synthesizeVideo(clip, 2.0).has_value());

    const Run read = run({QStringLiteral("--diag-clip"), clip});
    EXPECT_EQ(read.exitCode, 0) << read.shown;
    // Has to be an ASSERT, because the lines are indexed from here on and a shorter list would be
    // read past its end.
    ASSERT_EQ(read.lines.size(), 6) << read.shown;
    EXPECT_EQ(read.lines[0], QStringLiteral("Inspecting: ") + clip);
    EXPECT_EQ(read.lines[1], QStringLiteral("  naturalSize=1280x720  fps=30.00  duration=2.0s"));
    EXPECT_EQ(read.lines[2], QStringLiteral("  preferredTransform a=1.0 b=0.0 c=0.0 d=1.0 tx=0.0 ty=0.0"));
    EXPECT_EQ(read.lines[3], QStringLiteral("  codec='avc1'"));
    EXPECT_TRUE(read.lines[4].startsWith(QStringLiteral("COMPOSE (bare) OK \u2192 "))) << read.shown;
    EXPECT_TRUE(read.lines[5].startsWith(QStringLiteral("COMPOSE (full: disclaimer+overlay) OK \u2192 "))) << read.shown;
    // These films are the result of the diagnostic, so here they have to remain, unlike the
    // scratch folders of the self-tests above.
    EXPECT_TRUE(leftInTemporary(QStringLiteral("diag-clip.mp4")));
    EXPECT_TRUE(leftInTemporary(QStringLiteral("diag-clip-full.mp4")));

    const Run cover = run({QStringLiteral("--diag-thumb-video"), clip});
    EXPECT_EQ(cover.exitCode, 0) << cover.shown;
    ASSERT_EQ(cover.lines.size(), 1) << cover.shown;
    // Drops the four characters of "OK: ". If the line began otherwise, the rest would hardly name
    // a picture, and an image that cannot be loaded has a size of 0 by 0.
    const QString png = cover.lines[0].mid(4);
    EXPECT_TRUE(cover.lines[0].startsWith(QStringLiteral("OK: "))) << cover.shown;
    EXPECT_EQ(QImage(png).size(), QSize(1080, 1920)) << cover.shown;

    const QString missing = home.filePath(QStringLiteral("nowhere.mov"));
    const Run absent = run({QStringLiteral("--diag-clip"), missing});
    EXPECT_EQ(absent.exitCode, 0) << absent.shown;
    // One failure line takes the place of the three inspection facts, so the six lines become 6 -
    // 3 + 1 = 4. Both compositions are still attempted after the failed inspection.
    ASSERT_EQ(absent.lines.size(), 4) << absent.shown;
    EXPECT_TRUE(absent.lines[1].startsWith(QStringLiteral("INSPECT FAILED: "))) << absent.shown;
    EXPECT_TRUE(absent.lines[2].startsWith(QStringLiteral("COMPOSE (bare) FAILED: "))) << absent.shown;
    EXPECT_TRUE(absent.lines[3].startsWith(QStringLiteral("COMPOSE (full) FAILED: "))) << absent.shown;
    const Run noFrame = run({QStringLiteral("--diag-thumb-video"), missing});
    EXPECT_EQ(noFrame.exitCode, 0) << noFrame.shown;
    EXPECT_EQ(noFrame.lines, QStringList{QStringLiteral("FAILED: could not extract frame")}) << noFrame.shown;
}

// Mean absolute difference per channel of two pictures of one size, 0…255; -1 when the sizes
// differ or either is missing.
double proofDifference(const QImage& made, const QImage& committed)
{
    // Real results start at 0, so -1 cannot be confused with one. It does lie below any upper
    // limit, so a caller has to check for at least 0 as well, or know already that both pictures
    // loaded at the same size.
    if (made.isNull() || committed.isNull() || made.size() != committed.size())
        return -1;
    // The two files may load in different pixel formats. Bringing both to four bytes per pixel in
    // the order red, green, blue, alpha lets them be compared byte by byte.
    const QImage a = made.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = committed.convertToFormat(QImage::Format_RGBA8888);
    double total = 0;
    // Goes over bytes and not pixels, so alpha weighs as much as a colour. Each row is fetched by
    // its own scan line, which leaves any padding out of the sum.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 4; ++x)
            total += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
    // For pictures of 2 by 1 pixels that differ by 16 in a single channel this is 16 / (2 * 1 * 4)
    // = 2.0, just too much for a limit of "below 2.0". The conversion to double comes before the
    // multiplication, so large sizes cannot overflow an int.
    return total / (double(a.width()) * a.height() * 4);
}

class GlyphSheetFlag : public RenderFlagRun {};

TEST_F(GlyphSheetFlag, writesTheContactIconSheetThatMatchesTheCommittedProof)
{
    // Uses run directly, because this flag prints one line with the path of its sheet and no "OK:
    // " line, which expectPasses would count as a failure.
    const Run ran = run({QStringLiteral("--selftest-glyphs")});
    EXPECT_EQ(ran.exitCode, 0) << ran.shown;
    ASSERT_EQ(ran.lines.size(), 1) << ran.shown;
    const QString prefix = QStringLiteral("Glyphs (phone, email, website, facebook, instagram, linkedin, x) \u2192 ");
    ASSERT_TRUE(ran.lines[0].startsWith(prefix)) << ran.shown;
    const QString sheet = ran.lines[0].mid(prefix.size());
    EXPECT_TRUE(sheet.startsWith(temporary(QString()))) << ran.shown;
    const double difference =
        proofDifference(QImage(sheet), QImage(TestFixtures::path(QStringLiteral("/proofs/quintara-glyphs.png"))));
    EXPECT_GE(difference, 0) << "the sheet is missing or of another size";
    EXPECT_LT(difference, 2.0);
}

class PingSampleRenderFlag : public RenderFlagRun {};

TEST_F(PingSampleRenderFlag, rendersTheFolderAsAPingDraftAndReplacesTheDesktopCopyWhole)
{
    const QString folder = home.filePath(QStringLiteral("stills"));
    // QImage::save does not create folders, so this one has to exist before the loop writes into
    // it.
    QDir().mkpath(folder);
    for (const char* name : {"porch.jpg", "kitchen-EDIT.jpg", "yard.jpg"}) {
        QImage still(640, 480, QImage::Format_RGB32);
        still.fill(QColor(40, 90, 160));
        ASSERT_TRUE(still.save(QDir(folder).filePath(QString::fromLatin1(name)), "JPEG"));
    }
    // ProgramRun points HOME at the temporary home, so this is the Desktop folder of the run's own
    // user and not the tester's.
    const QString desktopCopy = home.filePath(QStringLiteral("Desktop/Ping Sample - 12 Quarrow.mp4"));
    QDir().mkpath(QFileInfo(desktopCopy).path());
    {
        // The block closes the file, and so writes it out, before the program starts. Its 15 bytes
        // are far below the 1024 that the finished copy has to exceed, so an untouched old copy
        // would be noticed.
        QFile stale(desktopCopy);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("an earlier copy");
    }

    // The shared scratch base taken first by someone else: the sample's scratch is its own.
    QDir().mkpath(temporary(QString()));
    {
        // A plain file now holds the name, so no folder can be made there. The child runs under
        // the same user id as the test, which is why getuid gives the matching number.
        QFile taken(temporary(QStringLiteral("quintara-selftest-%1").arg(::getuid())));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }

    const Run ran = run({QStringLiteral("--ping-sample"), folder});
    EXPECT_EQ(ran.exitCode, 0) << ran.shown;
    // Its draft goes with its scratch as it ends.
    EXPECT_TRUE(QDir(temporary(QString())).entryList({QStringLiteral("quintara-ping-sample-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    ASSERT_GE(ran.lines.size(), 3) << ran.shown;
    EXPECT_EQ(ran.lines[0], QStringLiteral("Ping sample: 3 stills from 3 in stills")) << ran.shown;
    EXPECT_TRUE(ran.lines.last().startsWith(QStringLiteral("OK: "))) << ran.shown;
    EXPECT_TRUE(ran.lines.last().endsWith(QStringLiteral("(fits Messenger's 25 MB) \u2192 ") + desktopCopy)) << ran.shown;
    EXPECT_GT(QFileInfo(desktopCopy).size(), 1024);

    // A folder without stills ends with status 1, unlike the clip diagnostics, which report a
    // missing file and still end with 0. Comparing the whole list also shows that nothing else was
    // printed.
    const Run empty = run({QStringLiteral("--ping-sample"), home.filePath(QStringLiteral("nowhere"))});
    EXPECT_EQ(empty.exitCode, 1) << empty.shown;
    EXPECT_EQ(empty.lines, QStringList{QStringLiteral("FAILED: no stills found in ") + home.filePath(QStringLiteral("nowhere"))})
        << empty.shown;
}

// The depth model is our own stand-in with the real model's shapes, named in the settings the
// way a user configures one; without it both routines fail with their own lines.
class DepthModelFlag : public RenderFlagRun {
protected:
    // Has to be called before the run. The path matches the XDG_CONFIG_HOME that ProgramRun gives
    // the child, so the program meets the setting in its own settings file.
    void configureTheModel()
    {
        const std::shared_ptr<Defaults> defaults =
            Defaults::atFile(home.filePath(QStringLiteral("XDG_CONFIG_HOME/Quintara/defaults.json")));
        defaults->setString(ModelDepthEstimator::modelPathKey,
                            TestFixtures::path(QStringLiteral("/depth/tiny-depth.onnx")));
    }

    QString samplePhoto()
    {
        const QString path = home.filePath(QStringLiteral("porch.jpg"));
        EXPECT_TRUE(SampleMedia::writePhoto(QStringLiteral("Porch"), 2, path).has_value());
        return path;
    }
};

TEST_F(DepthModelFlag, runsTheConfiguredModelOnItsGridAndWiresParallaxFrames)
{
    configureTheModel();
    expectPasses({QStringLiteral("--selftest-depthmodel")}, QStringLiteral("Depth model self-test passed."));
    // Shares the home with the run before it, so the model configured above still applies to this
    // second process.
    const Run wired = expectPasses({QStringLiteral("--selftest-parallaxwire"), samplePhoto()},
                                   QStringLiteral("Parallax wiring self-test passed."));
    EXPECT_TRUE(wired.lines.contains(QStringLiteral("OK: frame at t=0 is 1280\u00d7720")))
        << wired.shown;
}

TEST_F(DepthModelFlag, failsWithItsOwnLinesWithoutAModelAndShowsItsUsage)
{
    // The fixture's home is new and configureTheModel is not called, so the program finds no model
    // path in its settings.
    const Run model = run({QStringLiteral("--selftest-depthmodel")});
    EXPECT_EQ(model.exitCode, 1) << model.shown;
    EXPECT_EQ(model.lines, QStringList{QStringLiteral(
                               "FAILED: depth model is configured (the depth.modelPath setting names a model file)")})
        << model.shown;
    const Run wire = run({QStringLiteral("--selftest-parallaxwire"), samplePhoto()});
    EXPECT_EQ(wire.exitCode, 1) << wire.shown;
    // The extra parentheses keep the preprocessor from taking the comma between the two strings as
    // the start of another macro argument.
    EXPECT_EQ(wire.lines, (QStringList{QStringLiteral("OK: parallax off \u2192 no frame source (falls back to flat move)"),
                                       QStringLiteral("FAILED: parallax on but no frame source (model missing?)")}))
        << wire.shown;
    const Run usage = run({QStringLiteral("--selftest-parallaxwire")});
    // Status 2 stands for a missing argument and so differs from the 1 of a check that failed.
    EXPECT_EQ(usage.exitCode, 2) << usage.shown;
    EXPECT_EQ(usage.lines, QStringList{QStringLiteral("usage: --selftest-parallaxwire <imagePath>")}) << usage.shown;
}

class BadgeProofsRenderFlag : public RenderFlagRun {};

TEST_F(BadgeProofsRenderFlag, writesEveryProofIntoThePrivateBaseAndTheStillsMatchTheCommittedOnes)
{
    const Run ran = run({QStringLiteral("--selftest-badge")});
    EXPECT_EQ(ran.exitCode, 0) << ran.shown;
    // The order is part of the test: the position decides which line is expected, which size the
    // picture has and whether there is a committed picture to compare.
    const QStringList expected{QStringLiteral("16x9"), QStringLiteral("9x16"), QStringLiteral("standard t=5.6s"),
                               QStringLiteral("prominent t=5.6s"), QStringLiteral("static t=0.35s")};
    ASSERT_EQ(ran.lines.size(), expected.size()) << ran.shown;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QString prefix = QStringLiteral("Badge ") + expected[i] + QStringLiteral(" \u2192 ");
        ASSERT_TRUE(ran.lines[i].startsWith(prefix)) << ran.shown;
        const QString path = ran.lines[i].mid(prefix.size());
        EXPECT_TRUE(path.startsWith(temporary(QString()))) << path.toStdString();
        const QImage proof(path);
        // Only the entry at position 1, "9x16", is upright. The three with a time in their label
        // are wide like the first.
        EXPECT_EQ(proof.size(), i == 1 ? QSize(1080, 1920) : QSize(1920, 1080)) << path.toStdString();
        // The first two are also compared with committed pictures, while the timed ones are
        // checked for place and size only.
        if (i < 2) {
            const QString committed =
                TestFixtures::path(QStringLiteral("/proofs/quintara-badge-")) + expected[i] + QStringLiteral(".png");
            const double difference = proofDifference(proof, QImage(committed));
            EXPECT_GE(difference, 0) << committed.toStdString();
            EXPECT_LT(difference, 2.0) << committed.toStdString();
        }
    }
}

class CoverProofsFlag : public RenderFlagRun {};

TEST_F(CoverProofsFlag, writesEveryCoverProofAndTheIconsThatMatchTheCommittedOne)
{
    const Run covers = run({QStringLiteral("--selftest-thumb")});
    EXPECT_EQ(covers.exitCode, 0) << covers.shown;
    // The files in the order they are reported. Positions 4 and 5 are the left and right crop and
    // are used again after the loop, so an entry added before them shifts those numbers.
    const QList<std::pair<QString, QSize>> expected{
        {QStringLiteral("thumb-16x9-standard.png"), QSize(1280, 720)}, {QStringLiteral("thumb-16x9-luxury.png"), QSize(1280, 720)},
        {QStringLiteral("thumb-9x16-standard.png"), QSize(1080, 1920)}, {QStringLiteral("thumb-9x16-luxury.png"), QSize(1080, 1920)},
        {QStringLiteral("thumb-crop-left.png"), QSize(1080, 1920)},  {QStringLiteral("thumb-crop-right.png"), QSize(1080, 1920)},
        {QStringLiteral("thumb-panels-2.png"), QSize(1080, 1920)},   {QStringLiteral("thumb-panels-3.png"), QSize(1080, 1920)},
        {QStringLiteral("lower-third.png"), QSize(1280, 720)},
    };
    ASSERT_EQ(covers.lines.size(), expected.size()) << covers.shown;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(covers.lines[i].startsWith(QStringLiteral("OK: "))) << covers.shown;
        const QString path = covers.lines[i].mid(4);
        // The slash before the name makes the whole file name count, so a longer name that merely
        // ends the same way does not pass.
        EXPECT_TRUE(path.startsWith(temporary(QString())) && path.endsWith(u'/' + expected[i].first)) << covers.shown;
        EXPECT_EQ(QImage(path).size(), expected[i].second) << path.toStdString();
    }
    // Compares the contents of the pictures. Two files that could not be loaded are equal null
    // images, so that case fails here too.
    EXPECT_NE(QImage(covers.lines[4].mid(4)), QImage(covers.lines[5].mid(4))) << "the two crops show the same part";

    const Run icons = run({QStringLiteral("--selftest-icon")});
    EXPECT_EQ(icons.exitCode, 0) << icons.shown;
    ASSERT_EQ(icons.lines.size(), 1) << icons.shown;
    const QString prefix = QStringLiteral("OK: icon \u2192 ");
    ASSERT_TRUE(icons.lines[0].startsWith(prefix)) << icons.shown;
    // This line names a folder that holds several pictures, unlike the cover lines, which name one
    // file each.
    const QDir folder(icons.lines[0].mid(prefix.size()));
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("appicon-master-1024.png"))).size(), QSize(1024, 1024));
    const QImage favicon(folder.filePath(QStringLiteral("favicon-master-1024.png")));
    ASSERT_EQ(favicon.size(), QSize(1024, 1024));
    // The point lies in the middle of the top edge, two rows down, where an icon drawn with a
    // transparent margin would not be opaque. The size is asserted first because pixel must not be
    // asked for a point outside the picture.
    EXPECT_EQ(qAlpha(favicon.pixel(512, 2)), 255) << "the full-bleed icon fills its square";
    const QImage preview(folder.filePath(QStringLiteral("appicon-preview-512.png")));
    const double difference =
        proofDifference(preview, QImage(TestFixtures::path(QStringLiteral("/proofs/appicon-preview-512.png"))));
    EXPECT_GE(difference, 0);
    EXPECT_LT(difference, 2.0);
}

class CardProofsFlag : public RenderFlagRun {};

TEST_F(CardProofsFlag, writesEveryCardProofIntoThePrivateBase)
{
    // The last argument is a background name made up for the test. The run still has to end with 0
    // and write all five cards.
    const Run proof = run({QStringLiteral("--card-proof"), QStringLiteral("#14253D"), QStringLiteral("#C9A227"),
                           QStringLiteral("white"), QStringLiteral("no such background")});
    EXPECT_EQ(proof.exitCode, 0) << proof.shown;
    const QStringList names{QStringLiteral("card-proof-intro-t0.5.png"), QStringLiteral("card-proof-intro-t1.6.png"),
                            QStringLiteral("card-proof-intro-t3.0.png"), QStringLiteral("card-proof-offmain-t1.6.png"),
                            QStringLiteral("card-proof-outro-0.png")};
    ASSERT_EQ(proof.lines.size(), names.size()) << proof.shown;
    for (qsizetype i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(proof.lines[i].startsWith(QStringLiteral("OK: ")) && proof.lines[i].endsWith(u'/' + names[i]))
            << proof.shown;
        EXPECT_EQ(QImage(proof.lines[i].mid(4)).size(), QSize(1920, 1080)) << names[i].toStdString();
    }
    // Positions 1 and 3 are both the intro at 1.6 seconds. A missing picture would give -1 and
    // stay below the limit, but the loop above has by then recorded it through its size.
    EXPECT_LT(proofDifference(QImage(proof.lines[1].mid(4)), QImage(proof.lines[3].mid(4))), 1.0)
        << "the frame drawn off the main thread differs from the one drawn on it";

    const Run swatches = run({QStringLiteral("--selftest-cards")});
    EXPECT_EQ(swatches.exitCode, 0) << swatches.shown;
    ASSERT_EQ(swatches.lines.size(), 1) << swatches.shown;
    EXPECT_EQ(QImage(swatches.lines[0].mid(4)).size(), QSize(768, 880)) << swatches.shown;

    const Run outros = run({QStringLiteral("--selftest-outro")});
    EXPECT_EQ(outros.exitCode, 0) << outros.shown;
    ASSERT_EQ(outros.lines.size(), 1) << outros.shown;
    const QString prefix = QStringLiteral("OK: outro cards \u2192 ");
    ASSERT_TRUE(outros.lines[0].startsWith(prefix)) << outros.shown;
    const QDir folder(outros.lines[0].mid(prefix.size()));
    // Three modes with five layouts each make 15 files, for example "outro-brand-9x16-a.png" at
    // 720 by 1280. A file that is missing loads as an empty image and fails on its size.
    for (const char* mode : {"brand", "black", "white"}) {
        for (const auto& [suffix, size] : {std::pair{"16x9", QSize(1280, 720)}, std::pair{"9x16-a", QSize(720, 1280)},
                                           std::pair{"9x16-b", QSize(720, 1280)}, std::pair{"16x9-co1", QSize(1280, 720)},
                                           std::pair{"16x9-co2", QSize(1280, 720)}}) {
            const QString name = QStringLiteral("outro-%1-%2.png").arg(QLatin1String(mode), QLatin1String(suffix));
            EXPECT_EQ(QImage(folder.filePath(name)).size(), size) << name.toStdString();
        }
    }
}

class SpeedMathFlag : public RenderFlagRun {};

TEST_F(SpeedMathFlag, holdsTheSectionArithmeticAndEndsWithItsClosingLine)
{
    const Run ran = expectPasses({QStringLiteral("--selftest-speedmath")}, QStringLiteral("Speed-math self-test passed."));
    // By that rule a window of 2 seconds at a rate of 0.25 plays for 2 / 0.25 = 8 seconds.
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: constant 0.25x == window/rate"))) << ran.shown;
    EXPECT_TRUE(ran.lines.contains(QStringLiteral("OK: slow sections never blur"))) << ran.shown;
}

class SpeedRampRenderFlag : public RenderFlagRun {};

TEST_F(SpeedRampRenderFlag, composesTheRampedClipToItsClosedFormLengthAndCleansUp)
{
    const Run ran =
        expectPasses({QStringLiteral("--selftest-speedramp")}, QStringLiteral("All speed-ramp self-tests passed."));
    // The expected length has to be printed as 3.00 and close the line. What stands between is
    // left open, since the "OK: " at the start already carries the program's own verdict on the
    // measured length.
    EXPECT_FALSE(ran.lines.filter(QRegularExpression(QStringLiteral("^OK: ramped render .* expected 3\\.00\\)$"))).isEmpty())
        << ran.shown;
    EXPECT_FALSE(leftInTemporary(QStringLiteral("QuintaraRampTest")));
}

}  // namespace
