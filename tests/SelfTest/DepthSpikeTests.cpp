/*
 * Drives the depth, parallax, transition and paid clip commands through a context made wholly of
 * fakes, then checks exit status, printed lines, written files and booked spending. The fixture's
 * context() wires each hook to a field of the fixture, so a test sets a field, runs a command and
 * reads back what was recorded. Statuses follow one scheme: 0 for success, 1 for a failure, 2 for
 * missing arguments. The paid tests use a second fixture that starts with the opt-in variable set.
 */
#include "SelfTest/DepthSpike.h"

#include "Platform/Clock.h"
#include "Services/VideoGenerator/VideoGeneratorError.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeVideoGenerator.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A model whose raw depth rises from left to right, on a 16 × 12 grid; it counts its loads.
class RampModel final : public DepthModel {
public:
    // Ignores the image, so both photos get the same depth and the expected numbers do not depend
    // on the picture.
    std::expected<DepthMap, DepthError> estimate(const QImage&) const override
    {
        DepthMap map{QList<float>(16 * 12), 16, 12};
        // Values are stored row by row, so a sample sits at y * 16 + x. Column 0 holds 2.0 and
        // column 15 holds 17.0, the range the depth command prints.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                map.values[y * 16 + x] = 2.0f + x;
        return map;
    }
};

// gtest builds a new fixture for each test, so recorded lines, keys and bookings do not carry over
// between tests. Within one test they add up until cleared.
class DepthSpikeFixture : public ::testing::Test {
protected:
    DepthSpikeFixture()
    {
        // A is landscape and B portrait, with different colours, so sizes and mean colours tell
        // which photo ended up where.
        photoA = MediaFixtures::writeJpeg(root.filePath(QStringLiteral("a.jpg")), QSize(40, 30));
        photoB = MediaFixtures::writeJpeg(root.filePath(QStringLiteral("b.jpg")), QSize(30, 40), 0, Qt::green, Qt::yellow);
        // Has a photo's name but text inside, so it can only be refused by decoding it.
        notAPhoto = root.writeFile(QStringLiteral("notes.jpg"), "not a picture");
        out = root.filePath(QStringLiteral("out"));
        clock = std::make_shared<FakeClock>();
        ledger = std::make_shared<SpendLedger>(root.defaults(), QString(), clock);
    }

    // The hooks capture this and read the fields when called, so a field changed after this call
    // still takes effect. The context must not outlive the fixture.
    DepthSpike::Context context(const QStringList& afterProgram)
    {
        DepthSpike::Context c;
        // The program name goes first, as in a real argument list, so the command's flag sits at
        // index 1.
        c.arguments = QStringList{QStringLiteral("quintara")} + afterProgram;
        c.print = [this](const QString& line) { lines.append(line); };
        c.open = [this](const QString& path) { opened.append(path); };
        // A variable that is not set gives nullopt, which keeps it apart from one set to an empty
        // text.
        c.environment = [this](const char* name) -> std::optional<QString> {
            const auto found = environment.constFind(QString::fromLatin1(name));
            return found == environment.cend() ? std::nullopt : std::optional<QString>(*found);
        };
        c.loadModel = [this](const QString& path) -> std::expected<std::shared_ptr<const DepthModel>, DepthError> {
            // Recorded before the failure check, so a load that fails is listed as well.
            loadedModels.append(path);
            if (path.endsWith(QStringLiteral("broken.onnx")))
                return std::unexpected(DepthError::modelFailed(QStringLiteral("unreadable model")));
            return std::make_shared<RampModel>();
        };
        // The path a command falls back to when its model slot holds no usable path.
        c.configuredModel = [] { return std::optional<QString>(QStringLiteral("configured.onnx")); };
        // The clip and frame sizes expected in the tests are this size.
        c.frameSize = QSize(64, 36);
        c.readKey = [this] { return key; };
        c.providerEnabled = [this] { return providerOn; };
        // Each command gets its own clone, while the tests read calls() and requests() from the
        // original, so clones have to report back to it.
        c.makeGenerator = [this](const QString& given) -> std::unique_ptr<VideoGenerator> {
            generatorKeys.append(given);
            return generator.clone();
        };
        // One ledger for all contexts of a test, so spending from an earlier command is still
        // booked when a later one runs.
        c.ledger = ledger;
        c.clock = clock;
        return c;
    }

    QString outFile(const QString& name) const { return QDir(out).filePath(name); }

    // Declared first and so destroyed last: the ledger is built on this root's defaults and must
    // go before it.
    TempAppRoot root;
    QString photoA, photoB, notAPhoto, out;
    QStringList lines, opened, loadedModels, generatorKeys;
    QMap<QString, QString> environment;
    // Optional, so a test can also stand for a missing key; a blank text is a different case.
    std::optional<QString> key = QStringLiteral("sk-secret-123");
    bool providerOn = true;
    FakeVideoGenerator generator;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<SpendLedger> ledger;
};

class DepthSpikeTest : public DepthSpikeFixture {};
class DepthSpikePaidTest : public DepthSpikeFixture {
protected:
    // Sets the opt-in so that these tests get past the first gate; a test for that gate has to
    // clear it again.
    DepthSpikePaidTest() { environment.insert(QString::fromLatin1(DepthSpike::kPaidOptIn), QStringLiteral("1")); }
};

}  // namespace

TEST_F(DepthSpikeTest, aMissingArgumentPrintsTheUsageLine)
{
    using Command = int (*)(const DepthSpike::Context&);
    // Each row holds a command, too few arguments for it and the usage line it must print. The
    // commands for two images are also tried with just one, so giving some image is not enough.
    const struct {
        Command command;
        QStringList arguments;
        QString usage;
    } cases[] = {
        {DepthSpike::run, {"--selftest-depth"}, "usage: --selftest-depth <imagePath> [model.onnx] [outDir]"},
        {DepthSpike::runParallax, {"--selftest-parallax"}, "usage: --selftest-parallax <imagePath> [model.onnx] [outDir]"},
        {DepthSpike::runParallaxClip, {"--selftest-parallaxclip"},
         "usage: --selftest-parallaxclip <imagePath> [model.onnx] [outDir]"},
        {DepthSpike::runParallaxCompare, {"--selftest-parallaxcompare"},
         "usage: --selftest-parallaxcompare <imagePath> [model.onnx] [outDir]"},
        {DepthSpike::runTransition, {"--selftest-transition", "a.jpg"},
         "usage: --selftest-transition <imageA> <imageB> [model] [outDir]"},
        {DepthSpike::runZoomRamp, {"x", "--selftest-zoomramp"},
         "usage: --selftest-zoomramp <imageA> <imageB> [model] [outDir]"},
        {DepthSpike::runKling, {"--selftest-kling", "a.jpg"}, "usage: --selftest-kling <imageA> <imageB> [outDir]"},
        {DepthSpike::runKlingBRoll, {"--selftest-kling-broll"}, "usage: --selftest-kling-broll <image> [outDir]"},
    };
    for (const auto& c : cases) {
        // The list is shared by all rows, so without this the second command would be compared
        // with two lines.
        lines.clear();
        EXPECT_EQ(c.command(context(c.arguments)), 2) << c.usage.toStdString();
        EXPECT_EQ(lines, QStringList{c.usage});
    }
    // The argument check comes before any work: nothing is opened, loaded or sent to the
    // generator.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(loadedModels.isEmpty());
    EXPECT_EQ(generator.calls(), 0);
}

TEST_F(DepthSpikeTest, theDepthCommandWritesTheMapAndAWiggle)
{
    // Not a number on purpose; the frames checked below show that the command neither fails nor
    // takes it as zero.
    environment.insert(QStringLiteral("DEPTH_SHIFT"), QStringLiteral("abc"));
    ASSERT_EQ(DepthSpike::run(context({"--selftest-depth", photoA, "model.onnx", out})), 0);
    // Asserted before the lines are indexed, since a short list would be read past its end.
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("loaded image 40\u00d730"));
    // Only the start is compared because the rest is a measured time.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("depth inference: "))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("depth map 16\u00d712  range[2.00\u202617.00]"));
    EXPECT_EQ(lines[3], QStringLiteral("wrote depth.png + 12 parallax frames"));
    EXPECT_EQ(lines[4], QStringLiteral("Depth spike done \u2192 ") + out);
    EXPECT_EQ(opened, QStringList{out});
    EXPECT_EQ(loadedModels, QStringList{QStringLiteral("model.onnx")});

    // The map keeps the model's 16 × 12 grid, and the raw range is stretched over all greys: 2.0
    // becomes 0 and 17.0 becomes 255.
    const QImage depth(outFile(QStringLiteral("depth.png")));
    ASSERT_EQ(depth.size(), QSize(16, 12));
    EXPECT_EQ(qGray(depth.pixel(0, 5)), 0);     // far: dark
    EXPECT_EQ(qGray(depth.pixel(15, 5)), 255);  // near: bright
    for (int f = 0; f < 12; ++f)
        EXPECT_EQ(QImage(outFile(QString::asprintf("frame_%02d.png", f))).size(), QSize(16, 12)) << f;
    // "abc" counts as the default shift, so the first and last frames differ.
    EXPECT_NE(QImage(outFile(QStringLiteral("frame_00.png"))), QImage(outFile(QStringLiteral("frame_11.png"))));

    // No shift: every frame is the photo stretched onto the grid.
    environment.insert(QStringLiteral("DEPTH_SHIFT"), QStringLiteral("0"));
    // Writes into the same folder, so the frames of the first run are replaced before they are
    // compared again.
    ASSERT_EQ(DepthSpike::run(context({"--selftest-depth", photoA, "model.onnx", out})), 0);
    EXPECT_EQ(QImage(outFile(QStringLiteral("frame_00.png"))), QImage(outFile(QStringLiteral("frame_11.png"))));
}

TEST_F(DepthSpikeTest, optionalSlotsHoldingAFlagTakeTheirDefaults)
{
    // The output folder below is a relative path, so the current folder is moved into the
    // temporary root to keep the files there.
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    // Slots go by position. "--foo" sits in the model slot and counts as not given, yet it still
    // uses the slot up, so "elsewhere" is taken as the output folder.
    const int status = DepthSpike::run(context({"--selftest-depth", photoA, "--foo", "elsewhere"}));
    // Put back before any check, because the current folder belongs to the whole process and later
    // tests would inherit it.
    QDir::setCurrent(here);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(loadedModels, QStringList{QStringLiteral("configured.onnx")});
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("elsewhere/depth.png"))));
}

TEST_F(DepthSpikeTest, failuresPrintOneLineAndEndWithOne)
{
    EXPECT_EQ(DepthSpike::run(context({"--selftest-depth", notAPhoto, "m.onnx", out})), 1);
    EXPECT_EQ(DepthSpike::runParallax(context({"--selftest-parallax", root.filePath("gone.jpg"), "m.onnx", out})), 1);
    EXPECT_EQ(DepthSpike::run(context({"--selftest-depth", photoA, "broken.onnx", out})), 1);
    EXPECT_EQ(DepthSpike::runParallaxClip(context({"--selftest-parallaxclip", photoA, "broken.onnx", out})), 1);
    // Four failed runs leave five lines. The first two stop at the photo, before a model is
    // loaded. The depth command reports its loaded image first and names the kind of error; the
    // clip command prints only the error's text.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("FAILED: badImage"), QStringLiteral("FAILED: badImage"),
                                  QStringLiteral("loaded image 40\u00d730"),
                                  QStringLiteral("FAILED: modelLoad(unreadable model)"),
                                  QStringLiteral("FAILED: unreadable model")}));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DepthSpikeTest, parallaxCommandsWriteTheirFramesAndClips)
{
    ASSERT_EQ(DepthSpike::runParallax(context({"--selftest-parallax", photoA, "m.onnx", out})), 0);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("depth 16\u00d712"));
    // The middle holds a measured time, so only the fixed start and the output path at the end are
    // compared.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("rendered 5 frames @64\u00d736, ~")) && lines[1].endsWith(out))
        << lines[1].toStdString();
    // Five frames spread evenly over the move, with the position in percent in each name: t00,
    // t25, t50, t75 and t100.
    for (const char* name : {"parallax_00_t00.png", "parallax_01_t25.png", "parallax_02_t50.png", "parallax_03_t75.png",
                             "parallax_04_t100.png"})
        EXPECT_EQ(QImage(outFile(QString::fromLatin1(name))).size(), QSize(64, 36)) << name;

    // Both lists still hold what the frames command recorded, and the clip command is compared
    // with exact lists.
    lines.clear();
    opened.clear();
    ASSERT_EQ(DepthSpike::runParallaxClip(context({"--selftest-parallaxclip", photoA, "m.onnx", out})), 0);
    const QString clip = outFile(QStringLiteral("parallax_clip.mp4"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("wrote parallax clip \u2192 ") + clip});
    // The clip command opens the film itself, where the depth command opens its output folder.
    EXPECT_EQ(opened, QStringList{clip});
    const FilmProbe::Facts facts = FilmProbe::read(clip);
    EXPECT_EQ(facts.size, QSize(64, 36));
    EXPECT_EQ(facts.frames, 150);

    lines.clear();
    ASSERT_EQ(DepthSpike::runParallaxCompare(context({"--selftest-parallaxcompare", photoA, "m.onnx", out})), 0);
    // The amplitude is printed in its shortest form, 0.1, while the file name carries it as three
    // digits, 010, and the closing line as 0.10.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("wrote parallax_amp010.mp4 (parallaxAmp 0.1)"),
                                  QStringLiteral("wrote parallax_amp014.mp4 (parallaxAmp 0.14)"),
                                  QStringLiteral("wrote parallax_amp020.mp4 (parallaxAmp 0.2)"),
                                  QStringLiteral("parallax comparison \u2192 ") + out +
                                      QStringLiteral("  (amp 0.10 subtle / 0.14 current / 0.20 strong)")}));
    for (const char* name : {"parallax_amp010.mp4", "parallax_amp014.mp4", "parallax_amp020.mp4"})
        EXPECT_EQ(FilmProbe::read(outFile(QString::fromLatin1(name))).frames, 150) << name;
}

TEST_F(DepthSpikeTest, theTwoDemosJoinTwoPhotosInSevenSeconds)
{
    ASSERT_EQ(DepthSpike::runTransition(context({"--selftest-transition", photoA, photoB, "m.onnx", out})), 0);
    // "--x" in the model slot counts as not given, so this command uses the configured model.
    ASSERT_EQ(DepthSpike::runZoomRamp(context({"--selftest-zoomramp", photoA, photoB, "--x", out})), 0);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("wrote speed-wrap transition demo \u2192 ") + outFile("transition_demo.mp4"),
                                  QStringLiteral("wrote speed-ramp crash-zoom demo \u2192 ") + outFile("zoomramp_demo.mp4")}));
    EXPECT_EQ(opened, (QStringList{out, out}));
    // Each command loads its model twice: the given path for the transition, then the configured
    // one for the zoom.
    EXPECT_EQ(loadedModels, (QStringList{"m.onnx", "m.onnx", "configured.onnx", "configured.onnx"}));
    for (const char* name : {"transition_demo.mp4", "zoomramp_demo.mp4"}) {
        const FilmProbe::Facts facts = FilmProbe::read(outFile(QString::fromLatin1(name)));
        // 210 frames over seven seconds is 30 a second.
        EXPECT_EQ(facts.frames, 210) << name;
        EXPECT_EQ(facts.size, QSize(64, 36)) << name;
    }
    // Photo A is red and blue, B green and yellow: the start shows A, the end B.
    const QColor start = FilmProbe::meanColor(FilmProbe::frameAt(outFile("transition_demo.mp4"), 0));
    // Just before the end. At 30 frames a second the last of 210 frames starts at 209 / 30 = 6.97
    // seconds, so 7.0 would lie past it.
    const QColor end = FilmProbe::meanColor(FilmProbe::frameAt(outFile("transition_demo.mp4"), 6.9));
    // Averages are compared with room to spare, since video encoding shifts colours. Red and blue
    // carry next to no green, while green and yellow both carry green and hardly any blue.
    EXPECT_GT(start.red() + start.blue(), 2 * start.green());
    EXPECT_GT(end.green(), end.blue());
}

TEST_F(DepthSpikeTest, theFarPointIsTheFirstSmallestSampleCountedFromTheBottom)
{
    const QSizeF size(1280, 720);
    // An empty map has no far point, so the centre of the frame is the answer.
    EXPECT_EQ(DepthSpike::farPoint(DepthMap{}, size), QPointF(640, 360));
    // Three values cannot fill a 2 × 2 grid. Such a map is treated like an empty one and its
    // samples are not read.
    EXPECT_EQ(DepthSpike::farPoint(DepthMap{{1, 2, 3}, 2, 2}, size), QPointF(640, 360));
    // With all samples equal the first one visited, row 0 and column 0, wins. Rows count from the
    // top and the point from the bottom, so row 0 gives y = 720.
    EXPECT_EQ(DepthSpike::farPoint(DepthMap{QList<float>(16, 0.5f), 4, 4}, size), QPointF(0, 720));
    DepthMap map{QList<float>(16, 0.5f), 4, 4};
    map.values[2 * 4 + 2] = 0.1f;  // row 2, column 2: visited
    map.values[1 * 4 + 1] = 0.0f;  // row 1: skipped
    // Column 2 of 4 gives x = 2 / 4 * 1280 = 640, and row 2 gives y = (1 - 2 / 4) * 720 = 360. If
    // row 1 were visited, its smaller 0.0 would win and give (320, 540).
    EXPECT_EQ(DepthSpike::farPoint(map, size), QPointF(640, 360));
}

TEST_F(DepthSpikePaidTest, nothingIsSpentWithoutOptInSwitchKeyOrBudget)
{
    // The gates are tried one at a time: each is closed while the ones before it are open, and
    // opened again before the next, so each line can come from one cause only.
    const QStringList kling{"--selftest-kling", photoA, photoB, out};
    // Removes the opt-in that the fixture's constructor set.
    environment.clear();
    EXPECT_EQ(DepthSpike::runKling(context(kling)), 1);
    environment.insert(QString::fromLatin1(DepthSpike::kPaidOptIn), QStringLiteral("1"));
    providerOn = false;
    EXPECT_EQ(DepthSpike::runKlingBRoll(context({"--selftest-kling-broll", photoA, out})), 1);
    providerOn = true;
    // Spaces only, to show that a blank key is refused like a missing one.
    key = QStringLiteral("  ");
    EXPECT_EQ(DepthSpike::runKling(context(kling)), 1);
    key = QStringLiteral("sk-secret-123");
    // One clip at 0.42 would fit into 3.00, but the batch of nine does not. The refusal shows that
    // the whole batch is priced before the first clip is sent.
    ledger->setMonthlyBudget(3.0);
    EXPECT_EQ(DepthSpike::runKlingBRoll(context({"--selftest-kling-broll", photoA, out})), 1);  // 9 × 0.42
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("FAILED: this command spends money; set QUINTARA_ALLOW_PAID_SELFTESTS=1 to allow it"));
    EXPECT_EQ(lines[1], QStringLiteral("FAILED: fal.ai is switched off in Settings \u25b8 API Keys"));
    EXPECT_EQ(lines[2], QStringLiteral("FAILED: no fal.ai key (paste it in Settings \u25b8 API Keys first)"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("FAILED: $3.78 would go over"))) << lines[3].toStdString();
    // A refusal must come before the generator is called, and it books nothing.
    EXPECT_EQ(generator.calls(), 0);
    EXPECT_TRUE(ledger->entries().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DepthSpikePaidTest, anAToBClipIsGeneratedWrittenAndBooked)
{
    ASSERT_EQ(DepthSpike::runKling(context({"--selftest-kling", photoA, photoB, out})), 0);
    const QString clip = outFile(QStringLiteral("kling_walkthrough.mp4"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("submitting Kling 3.0 A\u2192B (this can take a minute or two)\u2026"),
                                  QStringLiteral("wrote Kling A\u2192B walkthrough \u2192 ") + clip}));
    EXPECT_EQ(opened, QStringList{out});
    EXPECT_EQ(generatorKeys, QStringList{QStringLiteral("sk-secret-123")});
    // Asserted first because first() needs an entry in the list.
    ASSERT_EQ(generator.requests().size(), 1);
    const ClipRequest request = generator.requests().first();
    EXPECT_TRUE(request.prompt.isEmpty());
    EXPECT_EQ(request.duration, 5);
    EXPECT_EQ(request.ratio, QStringLiteral("9:16"));
    // The second photo travels as the end image, which makes this a move from A to B.
    EXPECT_TRUE(request.endImageJPEGData.has_value());
    // Photo A is sent at its own 40 × 30, not cropped to the 9:16 asked for in the request.
    EXPECT_EQ(QImage::fromData(request.imageJPEGData).size(), QSize(40, 30));
    // The file is as long as the bytes the fake hands out, so the clip was written in full.
    EXPECT_EQ(QFileInfo(clip).size(), FakeVideoGenerator::clipBytes().size());
    ASSERT_EQ(ledger->entries().size(), 1);
    // One clip costs 0.42, the same price that the batch estimate multiplies by nine.
    EXPECT_DOUBLE_EQ(ledger->entries().first().amountUSD, 0.42);
    EXPECT_EQ(ledger->entries().first().provider, SpendProvider::fal);

    // A failure never shows the key, and a clip that cannot be written is a failure.
    lines.clear();
    // The error text holds the key twice and a line break, so printing it as it comes would both
    // show the key and split the line.
    generator.failWith(VideoGeneratorError::localFailure(QStringLiteral("refused sk-secret-123\nAuthorization: Key sk-secret-123")));
    EXPECT_EQ(DepthSpike::runKling(context({"--selftest-kling", photoA, photoB, out})), 1);
    // The submitting line is printed before the call, so a failed call leaves two lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("FAILED: "))) << lines[1].toStdString();
    // Looks for the start of the key only, so a key that is merely cut short is caught too.
    EXPECT_FALSE(lines[1].contains(QStringLiteral("sk-secret"))) << lines[1].toStdString();
    EXPECT_FALSE(lines[1].contains(QLatin1Char('\n')));
}

TEST_F(DepthSpikePaidTest, bRollMakesNineClipsOnceAndAnyFailureEndsWithOne)
{
    ASSERT_EQ(DepthSpike::runKlingBRoll(context({"--selftest-kling-broll", photoA, out})), 0);
    // In the order the clips are made. H clips are 16:9 and V clips 9:16, so index 0 is push_H and
    // index 6 is push_V.
    const QStringList names{"push_H", "pull_H", "orbit_H", "pan_H", "tiltup_H", "crane_H", "push_V", "orbit_V", "pan_V"};
    QStringList expected{QStringLiteral("generating 9 b-roll clips (\u2248$3.78) \u2014 this takes several minutes\u2026")};
    for (const QString& name : names)
        expected.append(QStringLiteral("\u2713 ") + name);
    expected.append(QStringLiteral("b-roll spike \u2192 ") + out);
    EXPECT_EQ(lines, expected);
    const QList<ClipRequest> requests = generator.requests();
    ASSERT_EQ(requests.size(), 9);
    EXPECT_EQ(requests[0].ratio, QStringLiteral("16:9"));
    EXPECT_TRUE(requests[0].prompt.startsWith(QStringLiteral("Slow cinematic dolly push-in")));
    EXPECT_EQ(requests[6].ratio, QStringLiteral("9:16"));
    // The same camera move uses the same words in both formats; only the ratio and the cropped
    // photo differ.
    EXPECT_EQ(requests[6].prompt, requests[0].prompt);
    const QImage vertical = QImage::fromData(requests[6].imageJPEGData);
    // The 40 × 30 photo keeps its height and loses width, and the result is rounded to 17.
    EXPECT_EQ(vertical.size(), QSize(17, 30));  // 30 × 0.5625 = 16.875
    EXPECT_EQ(ledger->entries().size(), 9);

    // Again: everything is there already.
    lines.clear();
    ASSERT_EQ(DepthSpike::runKlingBRoll(context({"--selftest-kling-broll", photoA, out})), 0);
    // Skipped clips are still listed: one opening line, nine clips and one closing line make 11.
    EXPECT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[1], QStringLiteral("\u2022 push_H (already exists, skipped)"));
    // The count runs on from the first command, so nine means that the second one sent nothing.
    EXPECT_EQ(generator.calls(), 9);

    // One clip missing and failing: the command goes on and ends with 1.
    ASSERT_TRUE(QFile::remove(outFile(QStringLiteral("orbit_V.mp4"))));
    // Eight clips are still there and are skipped, so this failure can only hit orbit_V, the one
    // that was removed.
    generator.failWith(VideoGeneratorError::localFailure(QStringLiteral("quota")));
    lines.clear();
    EXPECT_EQ(DepthSpike::runKlingBRoll(context({"--selftest-kling-broll", photoA, out})), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("\u2717 orbit_V: ")).size(), 1) << lines.join('\n').toStdString();
    // The closing line is printed even after a failed clip; only the status tells that something
    // is missing.
    EXPECT_EQ(lines.last(), QStringLiteral("b-roll spike \u2192 ") + out);
    // Still the nine bookings of the first run: a failed clip adds none.
    EXPECT_EQ(ledger->entries().size(), 9);
}
