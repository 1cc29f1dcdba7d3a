/*
 * Renders covers from small pictures written into a fixture folder, then reads the results back
 * from disk: file names, pixel colours, tags and leftovers. A CoverRequest built by the fixture
 * goes through CoverRun::render, which answers either the list of written files or a typed error.
 * The later tests call the CoverFiles steps directly, from loading a hero as a candidate and
 * finding its tag to writing the tagged PNG. The last one sends the same request through the
 * coordinator's renderer and checks how its errors are reported there.
 */
#include "Services/Covers/CoverFiles.h"
#include "Services/Covers/CoverRun.h"

#include "support/MediaFixtures.h"
#include "Support/ListingTagReader.h"

#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using MediaFixtures::ClipFolderTest;

// The filename source matters: covers take over a tag of this kind, while the same tag marked as
// vision is ignored by both coverTag and writeCover. Tests that need the ignored case change only
// the source.
MediaTag kitchenTag()
{
    MediaTag tag;
    tag.zone = QStringLiteral("K");
    tag.index = 1;
    tag.orientation = QStringLiteral("H");
    tag.source = MediaTag::Source::filename;
    return tag;
}

// The first member, the encoded picture, stays empty, so the run has to load the still from its
// path. That is what lets a test pass a missing, relative or folder path and see how the run
// treats it.
CoverCandidate stillCandidate(const QString& path, std::optional<double> centre = std::nullopt)
{
    return CoverCandidate{{}, centre, ThumbnailHero::Still{path}};
}

// Whichever form the tag travelled in.
std::optional<MediaTag> tagOf(const QString& path)
{
    // The embedded form wins; the sidecar is read only when the picture itself carries no tag.
    // Tests that care which form was used call the reader directly instead.
    if (std::optional<MediaTag> embedded = ListingTagReader::embeddedXMPTag(path))
        return embedded;
    return ListingTagReader::sidecarTag(path);
}

class CoverRunTest : public ClipFolderTest {
protected:
    // The output folder is only named here, not created, so a test can tell whether the run made
    // it. The project has no photos yet, and covers stay untagged unless a test adds a tagged
    // photo whose path matches the first hero.
    CoverRequest request(const QList<CoverCandidate>& candidates, QList<RenderFormat> formats)
    {
        CoverRequest made;
        made.candidates = candidates;
        made.headline = QStringLiteral("Canyon views");
        made.project = Project::make(QStringLiteral("Oak"), QStringLiteral("12 Oak St, Austin"));
        made.project.price = QStringLiteral("$1,250,000");
        made.formats = formats;
        made.outputFolder = path(QStringLiteral("out"));
        made.pattern = CoverPattern::classic;
        return made;
    }
    QStringList names(const QList<QString>& written) const
    {
        QStringList out;
        for (const QString& file : written)
            out.append(QFileInfo(file).fileName());
        return out;
    }
};

TEST_F(CoverRunTest, WritesTheBrandedCoverAndUnbrandedCopyPerFormatWithTheFirstHerosTag)
{
    const QString kitchen = MediaFixtures::writePng(path(QStringLiteral("kitchen.png")), QSize(600, 400), Qt::red);
    const QString garden = MediaFixtures::writePng(path(QStringLiteral("garden.png")), QSize(600, 400), Qt::blue);
    // The first hero's file does not exist, but the project still knows that path and its tag. The
    // picture and the tag therefore part ways: kitchen.png moves into the first place on the
    // cover, while the tag still comes from gone.png, the first hero asked for.
    CoverRequest run = request({stillCandidate(path(QStringLiteral("gone.png"))), stillCandidate(kitchen),
                                stillCandidate(garden)},
                               {RenderFormat::horizontal16x9, RenderFormat::vertical9x16});
    run.pattern = CoverPattern::clean;
    ProjectPhoto missing = ProjectPhoto::make(path(QStringLiteral("gone.png")));
    missing.tag = kitchenTag();
    run.project.photos = {missing, ProjectPhoto::make(kitchen)};
    QStringList progress;
    const auto written = CoverRun::render(run, [&](const QString& text) { progress.append(text); });
    ASSERT_TRUE(written.has_value()) << written.error().description().toStdString();
    // Files come in the order of the requested formats, with the branded cover before its
    // unbranded copy. The check of written->at(3) below relies on this to reach the unbranded
    // 9x16.
    EXPECT_EQ(names(*written), (QStringList{"Thumbnail-16x9.png", "Thumbnail-16x9-mls.png", "Thumbnail-9x16.png",
                                            "Thumbnail-9x16-mls.png"}));
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Rendering 16x9 cover\u2026"),
                                     QStringLiteral("Rendering 9x16 cover\u2026")}));
    for (const QString& file : *written) {
        const QImage image(file);
        const bool tall = file.contains(QStringLiteral("9x16"));
        EXPECT_EQ(image.size(), tall ? QSize(1080, 1920) : QSize(1280, 720)) << file.toStdString();
        // The missing first hero is left out: the next one moves up.
        EXPECT_EQ(QColor(image.pixel(image.width() / 2, 100)), QColor(Qt::red)) << file.toStdString();
        const std::optional<MediaTag> tag = tagOf(file);
        ASSERT_TRUE(tag.has_value()) << file.toStdString();
        EXPECT_EQ(tag->zone, QStringLiteral("K"));
        // The zone is copied from the hero, but the orientation follows the cover's own shape:
        // kitchenTag says H, and the 9x16 files must still say V.
        EXPECT_EQ(tag->orientation, tall ? QStringLiteral("V") : QStringLiteral("H"));
    }
    // Halfway across and near the bottom of the 1080 by 1920 copy the second loadable hero shows,
    // so the tall cover holds red above and blue below.
    EXPECT_EQ(QColor(QImage(written->at(3)).pixel(540, 1800)), QColor(Qt::blue));
    // QDir::Hidden is needed because names that start with a dot are left out of a plain file
    // listing on Unix, and a leftover would go unnoticed.
    EXPECT_EQ(QDir(run.outputFolder).entryList({QStringLiteral(".tagging-*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(CoverRunTest, TestSetDrawsThreeLooksAndSkipsFormatsOfARepeatedTag)
{
    const QString still = MediaFixtures::writeJpeg(path(QStringLiteral("a.jpg")), QSize(640, 480));
    // Five formats go in, but only the names 16x9 and 9x16 come out. Rendering the others as well
    // would write the same file names again. Each name gives three looks and one unbranded copy,
    // so 2 x (3 + 1) = 8 files.
    CoverRequest run = request({stillCandidate(still)}, {RenderFormat::horizontal16x9, RenderFormat::portrait4x5,
                                                         RenderFormat::vertical9x16, RenderFormat::ririv9x16,
                                                         RenderFormat::ping9x16});
    run.testSet = true;
    QStringList progress;
    const auto written = CoverRun::render(run, [&](const QString& text) { progress.append(text); });
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(names(*written),
              (QStringList{"Thumbnail-16x9-A.png", "Thumbnail-16x9-B.png", "Thumbnail-16x9-C.png",
                           "Thumbnail-16x9-mls.png", "Thumbnail-9x16-A.png", "Thumbnail-9x16-B.png",
                           "Thumbnail-9x16-C.png", "Thumbnail-9x16-mls.png"}));
    // Progress is told per look and not for the unbranded copy: 2 names x 3 looks = 6 texts for 8
    // files. The assert also keeps first() and last() below from running on an empty list.
    ASSERT_EQ(progress.size(), 6);
    EXPECT_EQ(progress.first(), QStringLiteral("Rendering 16x9-A cover\u2026"));
    EXPECT_EQ(progress.last(), QStringLiteral("Rendering 9x16-C cover\u2026"));
    // No media item of the listing: the covers carry no tag.
    EXPECT_FALSE(tagOf(written->first()).has_value());
}

TEST_F(CoverRunTest, FailuresNameTheirCause)
{
    const QString still = MediaFixtures::writePng(path(QStringLiteral("s.png")), QSize(64, 64));
    // A plain file now holds the name "file", so no folder can be made at file/out. The last row
    // uses this to make creating the output folder fail.
    QFile blocker(path(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    using Kind = CoverRun::CoverRunError::Kind;
    struct Case {
        const char* name;
        QList<CoverCandidate> candidates;
        QList<RenderFormat> formats;
        QString folder;
        Kind expected;
        // Tells whether `out` exists after the run. Without a usable hero the run ends before it
        // makes the folder; with a hero but no formats the folder is made and stays empty. In the
        // last row the request points elsewhere, so `out` stays absent.
        bool folderMade;
    };
    const QString out = path(QStringLiteral("out"));
    // noPhotos covers two situations: an empty candidate list, and a list from which no hero can
    // be loaded.
    const Case cases[] = {
        {"no candidates", {}, {RenderFormat::horizontal16x9}, out, Kind::noPhotos, false},
        {"no hero loads", {stillCandidate(path(QStringLiteral("gone.png")))}, {RenderFormat::horizontal16x9}, out,
         Kind::noPhotos, false},
        {"relative hero path", {stillCandidate(QStringLiteral("s.png"))}, {RenderFormat::horizontal16x9}, out,
         Kind::noPhotos, false},
        {"folder hero path", {stillCandidate(m_dir.path())}, {RenderFormat::horizontal16x9}, out, Kind::noPhotos, false},
        {"no formats", {stillCandidate(still)}, {}, out, Kind::nothingWritten, true},
        {"folder under a file", {stillCandidate(still)}, {RenderFormat::horizontal16x9},
         path(QStringLiteral("file/out")), Kind::folderFailed, false},
    };
    for (const Case& c : cases) {
        // The "no formats" row leaves the folder behind. Without this removal the row after it
        // would find `out` and fail its folderMade check.
        QDir(out).removeRecursively();
        CoverRequest run = request(c.candidates, c.formats);
        run.outputFolder = c.folder;
        const auto written = CoverRun::render(run, {});
        ASSERT_FALSE(written.has_value()) << c.name;
        EXPECT_EQ(written.error().kind, c.expected) << c.name;
        EXPECT_FALSE(written.error().description().isEmpty()) << c.name;
        EXPECT_EQ(QDir(out).exists(), c.folderMade) << c.name;
    }
}

TEST_F(CoverRunTest, AWriteFailureStopsTheRun)
{
    const QString still = MediaFixtures::writePng(path(QStringLiteral("s.png")), QSize(64, 64));
    CoverRequest run = request({stillCandidate(still)}, {RenderFormat::horizontal16x9, RenderFormat::vertical9x16});
    // A folder sitting at the name of the unbranded 16x9 copy makes that one write fail, and
    // mkpath creates the output folder along the way. The failure thus falls between the branded
    // 16x9 cover, already written, and the 9x16 format, not yet begun.
    ASSERT_TRUE(QDir().mkpath(run.outputFolder + QStringLiteral("/Thumbnail-16x9-mls.png")));
    const auto written = CoverRun::render(run, {});
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().kind, CoverRun::CoverRunError::Kind::writeFailed);
    // The branded cover before it stays; nothing after it is made.
    EXPECT_TRUE(QFile::exists(run.outputFolder + QStringLiteral("/Thumbnail-16x9.png")));
    EXPECT_FALSE(QFile::exists(run.outputFolder + QStringLiteral("/Thumbnail-9x16.png")));
}

TEST_F(CoverRunTest, VectorLogoIsRasterisedOntoTheCovers)
{
    // The still is grey and already 16:9, so it fills the 1280 by 720 cover without cropping and
    // gives every point the same known colour. What differs from grey at the sampled point must
    // come from the logo.
    const QString still = MediaFixtures::writePng(path(QStringLiteral("s.png")), QSize(640, 360), QColor(200, 200, 200));
    QFile svg(path(QStringLiteral("logo.svg")));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>"
              "<rect width='200' height='100' fill='#FF0000'/></svg>");
    svg.close();
    CoverRequest run = request({stillCandidate(still)}, {RenderFormat::horizontal16x9});
    run.pattern = CoverPattern::minimal;
    run.logoPath = svg.fileName();
    const auto written = CoverRun::render(run, {});
    ASSERT_TRUE(written.has_value());
    const QImage cover(written->first());
    // 54 px high at the pad, bottom edge 72 px above the bottom.
    const QColor logo(cover.pixel(40 + 50, 720 - 72 - 27));
    // Bounds instead of an exact red leave room for rasterising and scaling. Green is the telling
    // channel: the grey still has 200 there, the logo 0.
    EXPECT_GT(logo.red(), 200);
    EXPECT_LT(logo.green(), 40);
    // The unbranded copy has none.
    EXPECT_EQ(QColor(QImage(written->at(1)).pixel(40 + 50, 720 - 72 - 27)), QColor(200, 200, 200));
}

TEST_F(CoverRunTest, CandidatesComeFromStillsHeicClipsAndOutsidePhotos)
{
    const QString jpeg = MediaFixtures::writeJpeg(path(QStringLiteral("a.jpg")), QSize(3000, 1500));
    const std::optional<CoverCandidate> still = CoverFiles::candidate(ThumbnailHero{{}, ThumbnailHero::Still{jpeg}, 0.3});
    ASSERT_TRUE(still.has_value());
    // The long side is brought down to 1024 and the shape is kept: 3000 by 1500 becomes 1024 by
    // 1500 x 1024 / 3000 = 512.
    EXPECT_EQ(QImage::fromData(still->jpeg).size(), QSize(1024, 512));
    EXPECT_EQ(still->cropCenterX, 0.3);
    EXPECT_FALSE(CoverFiles::candidate(ThumbnailHero{{}, ThumbnailHero::Still{path(QStringLiteral("gone.jpg"))}, {}}));

    const QString heic = MediaFixtures::writeHeic(path(QStringLiteral("b.heic")), QSize(640, 480));
    // The fixture answers an empty path when it wrote no HEIC file; the check is then skipped
    // rather than failed.
    if (!heic.isEmpty()) {
        EXPECT_TRUE(CoverFiles::candidate(ThumbnailHero{{}, ThumbnailHero::Still{heic}, {}}).has_value());
    }

    MediaFixtures::ClipOptions phone;
    phone.size = QSize(320, 180);
    // The picture is stored 320 wide and 180 high with a quarter turn. A frame taller than it is
    // wide shows that the rotation was applied.
    phone.rotation = 90;
    phone.audioSampleRate = 0;
    const QString clipPath = clip(QStringLiteral("phone.mp4"), phone);
    // A time before the start must still give a frame, so -3 is not an error.
    const QImage frame = CoverFiles::videoFrame(clipPath, -3, 1024);
    ASSERT_FALSE(frame.isNull());
    EXPECT_GT(frame.height(), frame.width());
    EXPECT_LE(frame.height(), 1024);
    EXPECT_TRUE(CoverFiles::candidate(ThumbnailHero{{}, ThumbnailHero::VideoFrame{clipPath, 0.2}, {}}).has_value());

    QFile text(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_FALSE(CoverFiles::importCandidate(text.fileName()).has_value());
    // The same file that served as a listing still above now comes in as an outside photo. It
    // keeps its path in an External reference and has no crop centre.
    const std::optional<CoverCandidate> outside = CoverFiles::importCandidate(jpeg);
    ASSERT_TRUE(outside.has_value());
    EXPECT_FALSE(outside->cropCenterX.has_value());
    ASSERT_TRUE(std::holds_alternative<ThumbnailHero::External>(outside->kind));
    EXPECT_EQ(std::get<ThumbnailHero::External>(outside->kind).ref.url(), jpeg);

    Project project = Project::make(QStringLiteral("Oak"), {});
    ProjectPhoto item = ProjectPhoto::make(jpeg);
    item.tag = kitchenTag();
    project.photos = {item};
    // The project does hold a tagged photo with this very path, yet the outside candidate gets no
    // tag. The kind of the hero decides before the path does; the next line finds the tag for the
    // same file as a Still.
    EXPECT_EQ(CoverFiles::coverTag(outside, project), std::nullopt);
    EXPECT_EQ(CoverFiles::coverTag(*still, project), kitchenTag());
    project.photos[0].tag->source = MediaTag::Source::vision;
    EXPECT_EQ(CoverFiles::coverTag(*still, project), std::nullopt);
}

// A clip cut off in its fragments still gives its cover frame; a stop ends its reading, also for
// the hero picker's candidates.
TEST_F(CoverRunTest, AStopEndsTheFrameOfADamagedClip)
{
    const QString damaged = MediaFixtures::writeDamagedFragmentedClip(path(QStringLiteral("cut.mp4")));
    ASSERT_FALSE(damaged.isEmpty());
    const ThumbnailHero hero{{}, ThumbnailHero::VideoFrame{damaged, 0.2}, {}};
    EXPECT_FALSE(CoverFiles::videoFrame(damaged, 0.2, 1024).isNull());
    EXPECT_TRUE(CoverFiles::candidate(hero).has_value());

    std::stop_source stopped;
    stopped.request_stop();
    // The same two calls gave a frame and a candidate above, so the empty results here come from
    // the stop and not from the damage. The stop is requested before the call, which makes the
    // outcome independent of timing.
    EXPECT_TRUE(CoverFiles::videoFrame(damaged, 0.2, 1024, stopped.get_token()).isNull());
    EXPECT_FALSE(CoverFiles::candidate(hero, stopped.get_token()).has_value());
}

TEST_F(CoverRunTest, WriteCoverTagsEmbeddedElseInASidecarAndLeavesNoTemporary)
{
    // writeCover takes encoded bytes. Encoding in memory keeps an extra picture out of the folder
    // whose files are listed at the end.
    const QByteArray png = [] {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    const QString plain = path(QStringLiteral("plain.png"));
    ASSERT_TRUE(CoverFiles::writeCover(png, plain, std::nullopt).has_value());
    MediaTag vision = kitchenTag();
    vision.source = MediaTag::Source::vision;
    const QString suggested = path(QStringLiteral("suggested.png"));
    // Writing succeeds although the tag is not used: a vision tag is dropped quietly and leaves
    // neither an embedded tag nor a sidecar.
    ASSERT_TRUE(CoverFiles::writeCover(png, suggested, vision).has_value());
    EXPECT_FALSE(tagOf(suggested).has_value());

    const QString tagged = path(QStringLiteral("tagged.png"));
    ASSERT_TRUE(CoverFiles::writeCover(png, tagged, kitchenTag()).has_value());
    // value_or turns a missing tag into a failed comparison instead of reading an empty optional.
    EXPECT_EQ(ListingTagReader::embeddedXMPTag(tagged).value_or(MediaTag{}).zone, QStringLiteral("K"));

    // Bytes the tag writer cannot read: the cover stays as written and the tag goes beside it.
    const QString broken = path(QStringLiteral("broken.png"));
    ASSERT_TRUE(CoverFiles::writeCover("not a png", broken, kitchenTag()).has_value());
    EXPECT_EQ(ListingTagReader::sidecarTag(broken).value_or(MediaTag{}).zone, QStringLiteral("K"));
    QFile readBack(broken);
    ASSERT_TRUE(readBack.open(QIODevice::ReadOnly));
    EXPECT_EQ(readBack.readAll(), QByteArray("not a png"));

    // writeCover does not create the folder it writes into, unlike a run, which makes its output
    // folder first. The failed call must not leave the folder behind either.
    EXPECT_FALSE(CoverFiles::writeCover(png, path(QStringLiteral("nowhere/c.png")), kitchenTag()).has_value());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("nowhere"))));
    const QStringList left = files();
    EXPECT_EQ(left.filter(QStringLiteral(".tagging-")), QStringList());
    EXPECT_TRUE(left.contains(QStringLiteral("plain.png")));
    // filter matches any name that contains the text, so a sidecar named after plain.png would
    // raise the count to 2.
    EXPECT_EQ(left.filter(QStringLiteral("plain.png")).size(), 1);  // no sidecar beside it
}

TEST_F(CoverRunTest, TheCoordinatorsCoverStepRunsTheSameRun)
{
    const QString still = MediaFixtures::writePng(path(QStringLiteral("s.png")), QSize(64, 64));
    const CoverRenderer step = CoverRun::coordinatorRenderer();
    const auto written = step(request({stillCandidate(still)}, {RenderFormat::vertical9x16}), {}, {});
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(names(*written), (QStringList{"Thumbnail-9x16.png", "Thumbnail-9x16-mls.png"}));
    const auto none = step(request({}, {RenderFormat::vertical9x16}), {}, {});
    ASSERT_FALSE(none.has_value());
    // The step reports its failures as RenderPipelineError, not as CoverRunError, so the run's
    // noPhotos has to arrive as the pipeline's own noPhotos.
    EXPECT_EQ(none.error(), RenderPipelineError::noPhotos());
    std::stop_source stopped;
    stopped.request_stop();
    // The request is the one that succeeded above; only the stopped token differs, and it must
    // come back as a cancellation and not as a render failure.
    const auto cancelled = step(request({stillCandidate(still)}, {RenderFormat::vertical9x16}), {}, stopped.get_token());
    ASSERT_FALSE(cancelled.has_value());
    EXPECT_TRUE(cancelled.error().isCancelled());
}

}  // namespace
