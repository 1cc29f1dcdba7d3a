/*
 * Checks how RenderPipeline takes a job to its films: it picks a route, refuses jobs without shots
 * or with missing files, draws studio shots again for larger scales, calls one renderer and then
 * caps the size of the films. Most tests put Recorder in place of the real renderers and look at
 * what was called with which job, while a few run the built-in ones and probe the result. The last
 * tests cover the file names and the progress and error texts.
 */
#include "Services/Composition/RenderPipeline.h"

#include "Models/Presets/RirivStyle.h"
#include "Services/VideoGenerator/VideoGenerator.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Route = RenderPipeline::Route;

// Stands for the presence of a generator, which is what the pipeline looks at when it picks a
// route. Asking it for a clip fails, so it cannot serve a test that needs real clip data.
class StubGenerator : public VideoGenerator {
public:
    // A plain copy is enough, as the class holds no state.
    std::unique_ptr<VideoGenerator> clone() const override { return std::make_unique<StubGenerator>(*this); }
    QString providerID() const override { return QStringLiteral("kling"); }
    QString modelVersion() const override { return QStringLiteral("test"); }
    std::expected<QByteArray, VideoGeneratorError> generate(const ClipRequest&, std::stop_token) const override
    {
        return std::unexpected(VideoGeneratorError::of(VideoGeneratorError::Kind::missingAPIKey));
    }
};

// Each shot gets a new id even when paths repeat. The default path need not exist on disk, because
// Recorder leaves the file check out unless a test asks for it.
RenderJob::Photo shot(MediaKind kind, const QString& path = QStringLiteral("/media/a.jpg"))
{
    return RenderJob::Photo::make(QUuid::createUuid(), path, kind, QStringLiteral("prompt"));
}

RenderJob jobOf(QList<MediaKind> kinds)
{
    RenderJob job;
    for (MediaKind kind : kinds)
        job.photos.append(shot(kind));
    return job;
}

// videoMode is the switch that moves a ririv job from the ririv renderer to the rush one.
RirivStyle rushStyle()
{
    RirivStyle style = RirivStyle::builtInRiriv();
    style.videoMode = true;
    return style;
}

// Records which renderer ran with which job; each writes nothing and answers fixed paths.
struct Recorder {
    // calls and jobs grow together, one entry per renderer run, so the same index belongs to the
    // same run. An empty list proves that nothing was drawn.
    QList<Route> calls;
    QList<RenderJob> jobs;
    // One entry per film capped, with the limit it was given, in the order of the calls.
    QList<std::pair<QString, double>> caps;
    QList<RenderPipeline::StudioClip> studioClips;
    bool studioSucceeds = true;
    bool looksForFiles = false;  // as the built-in renderers do

    // The functions capture this recorder, so it must outlive the pipeline. Several pipelines made
    // from one recorder write to the same lists.
    RenderPipeline pipeline()
    {
        RenderPipeline::Renderers r;
        // Takes the route and returns a function of the renderer's signature that remembers it;
        // this way one body serves three renderers and the log still tells them apart.
        auto film = [this](Route route) {
            return [this, route](const RenderJob& job, RenderFormat, const RenderPipeline::Progress&, std::stop_token)
                       -> RenderPipeline::Result {
                calls.append(route);
                jobs.append(job);
                // Two paths, as for a film and its clean copy, so a test can see whether both are
                // passed on and both are capped.
                return QList<QString>{QStringLiteral("/out/film.mp4"), QStringLiteral("/out/clean.mp4")};
            };
        };
        // The same for the two renderers that also take a generator, since their signature
        // differs.
        auto clipFilm = [this](Route route) {
            return [this, route](const RenderJob& job, RenderFormat, VideoGenerator*, const RenderPipeline::Progress&,
                                 std::stop_token) -> RenderPipeline::Result {
                calls.append(route);
                jobs.append(job);
                return QList<QString>{QStringLiteral("/out/film.mp4"), QStringLiteral("/out/clean.mp4")};
            };
        };
        r.kenBurns = film(Route::kenBurns);
        r.ririv = film(Route::ririv);
        r.rush = film(Route::rush);
        r.composited = clipFilm(Route::composited);
        r.walkthrough = clipFilm(Route::walkthrough);
        r.capFileSize = [this](const QString& path, double cap, std::stop_token) { caps.append({path, cap}); };
        r.studioClip = [this](const RenderPipeline::StudioClip& clip, const QString& path,
                              std::stop_token) -> std::expected<void, RenderPipelineError> {
            // Recorded before the outcome is decided, so a failed attempt is counted as well.
            studioClips.append(clip);
            if (!studioSucceeds)
                return std::unexpected(RenderPipelineError::failed(QStringLiteral("writer failed")));
            // Creates an empty file. Without a real file, the later check that the clips are
            // removed after the film would pass without proving anything.
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            return {};
        };
        // Left unset by default, which lets the other tests use made-up media paths.
        if (looksForFiles)
            r.missingFiles = &RenderPipeline::missingFiles;
        return RenderPipeline(r);
    }
};

}  // namespace

TEST(RenderPipelineTest, routesEachJobToItsFilmStyle)
{
    struct Case {
        const char* name;
        QList<MediaKind> kinds;
        PacingRecipe pacing;
        RenderFormat format;
        bool walkthrough;
        bool generator;
        bool discloseAnimated;
        std::optional<RirivStyle> style;
        Route expected;
    };
    const auto still = MediaKind::still;
    const auto video = MediaKind::video;
    // Read together, the cases give an order of precedence. Ririv pacing in a 9:16 format wins
    // over the walkthrough and the generator; in 16:9 it has no effect. A walkthrough then needs
    // both a generator and at least one still. Of the rest, a video shot, a generator or disclosed
    // animated stills lead to composited, and plain stills go to kenBurns. For example, a
    // walkthrough of one still without a generator ends at kenBurns, and with disclosure at
    // composited.
    const QList<Case> cases = {
        {"stills only", {still, still}, PacingRecipe::standard, RenderFormat::horizontal16x9, false, false, false, {}, Route::kenBurns},
        {"a video shot", {still, video}, PacingRecipe::standard, RenderFormat::vertical9x16, false, false, false, {}, Route::composited},
        {"a generator", {still}, PacingRecipe::standard, RenderFormat::horizontal16x9, false, true, false, {}, Route::composited},
        {"animated stills disclosed", {still}, PacingRecipe::standard, RenderFormat::horizontal16x9, false, false, true, {}, Route::composited},
        {"walkthrough with generator", {still, video}, PacingRecipe::standard, RenderFormat::horizontal16x9, true, true, false, {}, Route::walkthrough},
        {"walkthrough of videos only", {video}, PacingRecipe::standard, RenderFormat::horizontal16x9, true, true, false, {}, Route::composited},
        {"walkthrough without generator", {still}, PacingRecipe::standard, RenderFormat::horizontal16x9, true, false, false, {}, Route::kenBurns},
        {"walkthrough without generator, disclosed", {still}, PacingRecipe::standard, RenderFormat::horizontal16x9, true, false, true, {}, Route::composited},
        {"ririv without a style", {still}, PacingRecipe::ririv, RenderFormat::ririv9x16, false, true, false, {}, Route::ririv},
        {"ririv in video mode", {video}, PacingRecipe::ririv, RenderFormat::vertical9x16, false, false, false, rushStyle(), Route::rush},
        {"ririv walkthrough in 9:16", {still}, PacingRecipe::ririv, RenderFormat::vertical9x16, true, true, false, {}, Route::ririv},
        {"ririv pacing in 16:9 is not ririv", {still}, PacingRecipe::ririv, RenderFormat::horizontal16x9, true, true, false, rushStyle(), Route::walkthrough},
    };
    for (const Case& c : cases) {
        RenderJob job = jobOf(c.kinds);
        job.pacingRecipe = c.pacing;
        job.walkthrough = c.walkthrough;
        job.discloseAnimatedStills = c.discloseAnimated;
        job.ririvStyle = c.style;
        // The route needs to know just whether there is a generator, so a bool stands in for one.
        EXPECT_EQ(RenderPipeline::route(job, c.format, c.generator), c.expected) << c.name;
    }
}

TEST(RenderPipelineTest, entryCallsTheChosenRendererAndPassesItsFilmsOn)
{
    Recorder recorder;
    StubGenerator generator;
    // One still, a walkthrough and a generator meet the conditions for that route, so the call log
    // shows that render follows the same choice as route.
    RenderJob job = jobOf({MediaKind::still});
    job.walkthrough = true;

    const auto films = recorder.pipeline().render(job, RenderFormat::horizontal16x9, &generator, {});
    ASSERT_TRUE(films.has_value());
    EXPECT_EQ(*films, (QList<QString>{QStringLiteral("/out/film.mp4"), QStringLiteral("/out/clean.mp4")}));
    EXPECT_EQ(recorder.calls, QList<Route>{Route::walkthrough});
    EXPECT_TRUE(recorder.caps.isEmpty());
}

TEST(RenderPipelineTest, jobWithoutShotsFailsBeforeAnythingRuns)
{
    Recorder recorder;
    RenderJob job;
    // A cap is set so that a capping step that runs despite the refusal would show up in caps.
    job.fileSizeCapMB = 25;
    const auto films = recorder.pipeline().render(job, RenderFormat::horizontal16x9, nullptr, {});
    ASSERT_FALSE(films.has_value());
    // Named by the film's cut: the listing itself may hold any number of shots.
    EXPECT_EQ(films.error().kind, RenderPipelineError::Kind::noPhotos);
    EXPECT_EQ(films.error().description(), QStringLiteral("The Cinema cut has no shots to render."));
    EXPECT_EQ(recorder.pipeline().render(job, RenderFormat::portrait4x5, nullptr, {}).error().description(),
              QStringLiteral("The Reel cut has no shots to render."));
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(recorder.caps.isEmpty());
}

TEST(RenderPipelineTest, aRenderWithShotsWhoseFilesAreGoneIsRefusedNamingEveryOneOfThemBeforeAnythingRuns)
{
    TempAppRoot root;
    const QString here = MediaFixtures::writeJpeg(root.filePath(QStringLiteral("IMG_0001.jpg")), QSize(32, 24));
    // An empty file will do, because the check is about whether the file is there; the recorder
    // does not open the media.
    const QString clip = root.filePath(QStringLiteral("IMG_021.MOV"));
    {
        QFile made(clip);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    // These three paths are never written, so each one counts as missing.
    const QString renamed = root.filePath(QStringLiteral("IMG_0002.jpg"));
    const QString deleted = root.filePath(QStringLiteral("IMG_0003.jpg"));
    const QString goneClip = root.filePath(QStringLiteral("IMG_022.MOV"));
    const auto still = MediaKind::still;
    const auto video = MediaKind::video;
    struct Case {
        const char* name;
        QList<std::pair<MediaKind, QString>> shots;
        PacingRecipe pacing;
        RenderFormat format;
        QStringList missing;  // empty: the film is made
    };
    // The names are expected in the order of the shots, without their folders, and a repeated shot
    // gives one name. The ririv film draws stills only, so the lost clip does not stop it: the
    // check covers the files a film will use, not everything on the job.
    const QList<Case> cases = {
        {"two stills gone among others", {{still, here}, {still, renamed}, {video, clip}, {still, deleted}},
         PacingRecipe::standard, RenderFormat::horizontal16x9, {QStringLiteral("IMG_0002.jpg"), QStringLiteral("IMG_0003.jpg")}},
        {"a still and a clip gone", {{video, goneClip}, {still, here}, {still, deleted}},
         PacingRecipe::standard, RenderFormat::vertical9x16, {QStringLiteral("IMG_022.MOV"), QStringLiteral("IMG_0003.jpg")}},
        {"a shot shown twice is named once", {{still, deleted}, {still, here}, {still, deleted}},
         PacingRecipe::standard, RenderFormat::horizontal16x9, {QStringLiteral("IMG_0003.jpg")}},
        {"a stills-only film never opens the clip that is gone", {{still, here}, {video, goneClip}},
         PacingRecipe::ririv, RenderFormat::ririv9x16, {}},
        {"every file there", {{still, here}, {video, clip}}, PacingRecipe::standard, RenderFormat::horizontal16x9, {}},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        // Turns on the real file check while the drawing stays fake, which separates a refusal
        // from a failed render.
        recorder.looksForFiles = true;
        RenderJob job;
        for (const auto& [kind, path] : c.shots)
            job.photos.append(shot(kind, path));
        job.pacingRecipe = c.pacing;
        const auto films = recorder.pipeline().render(job, c.format, nullptr, {});
        if (c.missing.isEmpty()) {
            EXPECT_TRUE(films.has_value()) << c.name;
            // Exactly one run: a film that passes the check is not drawn twice.
            EXPECT_EQ(recorder.calls.size(), 1) << c.name;
            continue;
        }
        ASSERT_FALSE(films.has_value()) << c.name;
        EXPECT_EQ(films.error(), RenderPipelineError::filesMissing(c.missing)) << c.name;
        EXPECT_TRUE(recorder.calls.isEmpty()) << c.name << ": nothing is drawn";
        for (const QString& name : c.missing)
            EXPECT_TRUE(films.error().description().contains(name)) << c.name;
    }

    // The built-in renderers refuse at once, before any frame.
    RenderJob job;
    // This part uses a default RenderPipeline, so it shows that the built-in set comes with the
    // file check in place.
    job.photos = {shot(still, here), shot(still, renamed), shot(still, deleted)};
    job.outputFolder = root.filePath(QStringLiteral("out"));
    const auto films = RenderPipeline().render(job, RenderFormat::horizontal16x9, nullptr, {});
    ASSERT_FALSE(films.has_value());
    EXPECT_EQ(films.error().description(),
              QStringLiteral("2 files are missing: IMG_0002.jpg, IMG_0003.jpg. They were renamed, moved or deleted since "
                             "they were added. Put them back or remove them from the film, then render again."));
    // The output folder must not exist either, which means the check comes before the folder is
    // created.
    EXPECT_FALSE(QDir(job.outputFolder).exists()) << "nothing is written";
    // A single file has its own wording, without the count and in the singular.
    EXPECT_EQ(RenderPipelineError::filesMissing({QStringLiteral("IMG_0002.jpg")}).description(),
              QStringLiteral("IMG_0002.jpg is missing: it was renamed, moved or deleted since it was added. Put it back "
                             "or remove it from the film, then render again."));
}

TEST(RenderPipelineTest, sizeCapGoesToTheRendererThenCapsEveryFilmInOrder)
{
    struct Case {
        std::optional<double> cap;
        QList<std::pair<QString, double>> expectedCaps;
    };
    // Zero and negative limits act like no limit and make no capping call. With 25, the film and
    // its clean copy are each capped at the full 25, not at a share of it.
    const QList<Case> cases = {
        {25, {{QStringLiteral("/out/film.mp4"), 25}, {QStringLiteral("/out/clean.mp4"), 25}}},
        {0, {}},
        {-3, {}},
        {std::nullopt, {}},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        RenderJob job = jobOf({MediaKind::still});
        job.fileSizeCapMB = c.cap;
        const auto films = recorder.pipeline().render(job, RenderFormat::horizontal16x9, nullptr, {});
        ASSERT_TRUE(films.has_value());
        EXPECT_EQ(films->size(), 2);
        // The number in value_or serves the failure message alone; it differs from the caps in the
        // table, so the case without a cap can be recognised.
        EXPECT_EQ(recorder.caps, c.expectedCaps) << c.cap.value_or(-99);
        ASSERT_EQ(recorder.jobs.size(), 1);
        // The renderer sees the limit, to keep to it in its first pass where it can.
        EXPECT_EQ(recorder.jobs.first().fileSizeCapMB, c.cap);
    }
}

// No renderer function is set at all. The pipeline has to report that as an error with a text,
// since an empty list of films would look like a render that worked.
TEST(RenderPipelineTest, missingRendererIsAFailureNotAnEmptySuccess)
{
    RenderPipeline::Renderers none;
    const auto films = RenderPipeline(none).render(jobOf({MediaKind::still}), RenderFormat::horizontal16x9, nullptr, {});
    ASSERT_FALSE(films.has_value());
    EXPECT_EQ(films.error().kind, RenderPipelineError::Kind::failed);
    EXPECT_FALSE(films.error().description().isEmpty());
}

// The stop is requested before render is called, so it must be noticed ahead of the first
// renderer. It has its own check, isCancelled, which lets callers tell it from a failure.
TEST(RenderPipelineTest, cancelledBeforeStartRendersNothing)
{
    Recorder recorder;
    std::stop_source source;
    source.request_stop();
    const auto films =
        recorder.pipeline().render(jobOf({MediaKind::still}), RenderFormat::horizontal16x9, nullptr, {}, source.get_token());
    ASSERT_FALSE(films.has_value());
    EXPECT_TRUE(films.error().isCancelled());
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST(RenderPipelineTest, studioShotsAreDrawnAgainOnlyAboveNormalScale)
{
    TempAppRoot root;
    // Two shots carry a studio recipe and the third is a plain still. The third shows that shots
    // without a recipe are left as they are.
    RenderJob job = jobOf({MediaKind::video, MediaKind::video, MediaKind::still});
    job.photos[0].path = QStringLiteral("/media/proxy.mp4");
    job.photos[0].studioRecipe = RenderJob::StudioRecipe{QStringLiteral("/media/still.jpg"), std::nullopt, false, 1.4, 3};
    job.photos[1].studioRecipe = RenderJob::StudioRecipe{QStringLiteral("/media/other.jpg"), std::nullopt, true, std::nullopt, 4};
    job.motionEnergy = MotionEnergy::moderate;

    // A scale of 1.001 still counts as normal, so a tiny rounding difference does not set off the
    // extra drawing. The shot then keeps the clip it already has.
    for (double scale : {1.0, 1.001}) {
        Recorder recorder;
        job.renderScale = scale;
        ASSERT_TRUE(recorder.pipeline().render(job, RenderFormat::horizontal16x9, nullptr, {}).has_value());
        EXPECT_TRUE(recorder.studioClips.isEmpty()) << scale;
        EXPECT_EQ(recorder.jobs.first().photos[0].path, QStringLiteral("/media/proxy.mp4"));
    }

    Recorder recorder;
    job.renderScale = 2;
    ASSERT_TRUE(recorder.pipeline().render(job, RenderFormat::vertical9x16, nullptr, {}).has_value());
    ASSERT_EQ(recorder.studioClips.size(), 2);
    const RenderPipeline::StudioClip& first = recorder.studioClips[0];
    // The frame is the format's normal size times the scale: 1080 by 1920 at 2 gives 2160 by 3840.
    // The recipe's last value comes back as the duration, here 3.
    EXPECT_EQ(first.frameSize, QSize(2160, 3840));
    EXPECT_EQ(first.duration, 3);
    EXPECT_EQ(first.cameraMove, (CameraMove{{1.0, 0.5, 1.0}, {1.0, 0.5, 1.156}, MoveEasing::smooth}));
    // The second recipe leaves its fourth value out, and its move starts at a cx of 0.5.
    EXPECT_EQ(recorder.studioClips[1].cameraMove.start.cx, 0.5);
    EXPECT_TRUE(recorder.studioClips[1].parallax);

    // The job as the renderer saw it. The pipeline works on its own copy: the path points to the
    // new clip there, while the caller's job keeps the old one.
    const RenderJob& rendered = recorder.jobs.first();
    const QFileInfo clip(rendered.photos[0].path);
    EXPECT_TRUE(clip.fileName().startsWith(QStringLiteral("QuintaraPreview-"))) << clip.fileName().toStdString();
    EXPECT_TRUE(clip.absolutePath().startsWith(root.path())) << "in the private folder, not the shared temporary one";
    // Masks out the bits that would let the group or others read the folder, or others write to
    // it; none of them may be set.
    EXPECT_EQ(QFile::permissions(clip.absolutePath()) & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(rendered.photos[0].studioRecipe, job.photos[0].studioRecipe) << "the recipe stays on the shot";
    // Each studio shot needs a file name of its own, or the second clip would overwrite the first.
    EXPECT_NE(rendered.photos[0].path, rendered.photos[1].path);
    EXPECT_EQ(rendered.photos[2].path, job.photos[2].path);
    // The recorder did create this file, so its absence after render returns shows that the
    // pipeline removed it.
    EXPECT_FALSE(clip.exists()) << "the clips go once the film is made";
}

// A studio shot that fails to draw does not fail the film: the renderer gets the clip at its
// normal size instead.
TEST(RenderPipelineTest, studioShotThatCannotBeDrawnKeepsItsClip)
{
    TempAppRoot root;
    Recorder recorder;
    recorder.studioSucceeds = false;
    RenderJob job = jobOf({MediaKind::video});
    job.photos[0].path = QStringLiteral("/media/proxy.mp4");
    job.photos[0].studioRecipe = RenderJob::StudioRecipe{QStringLiteral("/missing.jpg"), std::nullopt, false, {}, 3};
    job.renderScale = 2;
    ASSERT_TRUE(recorder.pipeline().render(job, RenderFormat::horizontal16x9, nullptr, {}).has_value());
    EXPECT_EQ(recorder.jobs.first().photos[0].path, QStringLiteral("/media/proxy.mp4"));
    // The temporary folder holds no leftovers after the failed attempt either.
    EXPECT_TRUE(QDir(root.path() + QStringLiteral("/.cache/Quintara/Temporary")).isEmpty());
}

TEST(RenderPipelineTest, builtInRenderersDrawStillsFilmsAndStudioShots)
{
    TempAppRoot root;
    const QString still = MediaFixtures::writeJpeg(root.filePath(QStringLiteral("room.jpg")), QSize(120, 80));
    RenderJob job = jobOf({MediaKind::still, MediaKind::still});
    for (RenderJob::Photo& photo : job.photos)
        photo.path = still;
    job.variant = RenderVariant::unbranded;
    // Two clips of 1 second overlapping by 0.5 make a film of 1.5 seconds, which at 30 frames per
    // second gives the 45 frames expected below. A change to either length has to change that
    // number too.
    job.clipDuration = 1;
    job.transitionDuration = 0.5;
    // A tenth of the normal width and height keeps real encoding quick, and the frame count does
    // not depend on it.
    job.renderScale = 0.1;
    job.outputFolder = root.filePath(QStringLiteral("out"));
    const auto films = RenderPipeline().render(job, RenderFormat::horizontal16x9, nullptr, {});
    ASSERT_TRUE(films) << films.error().description().toStdString();
    // One path, because no clean copy was asked for.
    ASSERT_EQ(films->size(), 1);
    EXPECT_EQ(FilmProbe::read(films->front()).frames, 45);

    const RenderPipeline::StudioClip studio{still, QSize(64, 36), 0.5, false, CameraMove::still(), std::nullopt};
    const QString clip = root.filePath(QStringLiteral("studio.mp4"));
    // Calls the built-in function directly, without a pipeline, so the file stays in place to be
    // probed. Half a second at 30 frames per second makes 15 frames, and the size is exactly the
    // one asked for.
    ASSERT_TRUE(RenderPipeline::Renderers::builtIn().studioClip(studio, clip, {}));
    EXPECT_EQ(FilmProbe::read(clip).size, QSize(64, 36));
    EXPECT_EQ(FilmProbe::read(clip).frames, 15);
}

TEST(RenderPipelineTest, outputFileNames)
{
    struct Case {
        QString deliverable, address, tag, variant;
        double scale;
        bool clean;
        QString expected;
    };
    const QString dash = QStringLiteral(" – ");
    // The first part is the deliverable, or the tag if that is blank, or the variant if the tag is
    // empty too. A lone slash is not blank and turns into a dash. Characters that file names
    // cannot carry become one dash each, so a quote followed by a question mark gives two. The
    // marks share one pair of brackets, with 4K first, and a scale of 1.001 does not earn the 4K
    // mark.
    const QList<Case> cases = {
        {"Reels / TikTok", "1 Main St", "reels", "branded", 2, true, "Reels - TikTok (4K, No Disclosure)" + dash + "1 Main St.mp4"},
        {"Cinematic Tour", "12 Oak Ave, Springfield, IL", "youtube", "branded", 1, false,
         "Cinematic Tour" + dash + "12 Oak Ave, Springfield, IL.mp4"},
        {"", "", "loop", "unbranded", 1, false, "loop" + dash + "Listing.mp4"},
        {"", "", "", "unbranded", 1, false, "unbranded" + dash + "Listing.mp4"},
        {"   ", "1 Main St", "reels", "branded", 1, false, "reels" + dash + "1 Main St.mp4"},
        {"/", "1 Main St", "reels", "branded", 1, false, "-" + dash + "1 Main St.mp4"},
        {"Feature", "   ", "tag", "branded", 1, false, "Feature" + dash + ".mp4"},
        {"Feature", "1 Main St", "tag", "branded", 1.001, false, "Feature" + dash + "1 Main St.mp4"},
        {"Feature", "1 Main St", "tag", "branded", 1, true, "Feature (No Disclosure)" + dash + "1 Main St.mp4"},
        {"Feature", "4/12 Oak \"The Ridge\"?", "tag", "branded", 1, false, "Feature" + dash + "4-12 Oak -The Ridge--.mp4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderPipeline::outputFileName(c.deliverable, c.address, c.tag, c.variant, c.scale, c.clean), c.expected)
            << c.expected.toStdString();

    // The overload for a job takes the address and variant from it. With neither a tag nor a
    // deliverable on the job, the variant becomes the first part.
    RenderJob job;
    job.variant = RenderVariant::unbranded;
    job.address = QStringLiteral("9 Elm");
    EXPECT_EQ(RenderPipeline::outputFileName(job, RenderFormat::portrait4x5, false), "unbranded" + dash + "9 Elm.mp4");
}

// A film's name fits the 255 bytes of a file name, its marks and extension whole, so that the
// film and its clean copy stay apart: the address gives way first, a long name down to half.
TEST(RenderPipelineTest, aLongAddressOrNameIsCutToFitAFileName)
{
    const QString dash = QStringLiteral(" – ");
    // Three emoji tied by two joiners that readers see as one sign. In UTF-8 it takes 4 + 3 + 4 +
    // 3 + 4 = 18 bytes.
    const QString family = QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    struct Case {
        const char* name;
        QString deliverable, address;
        QString start;  // what the name begins with, whole
        // The UTF-8 bytes of the address that should be left, which is not the number of letters.
        qsizetype placeBytes;
    };
    const QString marks = QStringLiteral(" (4K, No Disclosure)");
    // The marks take 20 bytes, the dash with its spaces 5 and the extension 4, which leaves 226 of
    // 255. The 14 bytes of "Cinematic Tour" leave 212 for the address: 212 plain letters, 106
    // accented ones at 2 bytes, or 11 whole family signs, as 11 times 18 is 198 and a twelfth
    // would not fit. Two long parts get 113 each, half of 226. Beside the 5 bytes of "9 Elm", a
    // long name keeps 221.
    const QList<Case> cases = {
        {"300 ASCII letters", "Cinematic Tour", QString(300, u'a'), "Cinematic Tour" + marks + dash, 212},
        {"200 accented letters", "Cinematic Tour", QString(200, u'\u00e9'), "Cinematic Tour" + marks + dash, 212},
        {"emoji", "Cinematic Tour", family.repeated(20), "Cinematic Tour" + marks + dash, 198},
        {"a long name too", QString(300, u'n'), QString(300, u'a'), QString(113, u'n') + marks + dash, 113},
        {"a long name alone", QString(300, u'n'), QStringLiteral("9 Elm"), QString(221, u'n') + marks + dash, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString film = RenderPipeline::outputFileName(c.deliverable, c.address, {}, QStringLiteral("branded"), 2, true);
        // Measured in UTF-8, because the limit counts bytes; size() on the QString would count
        // UTF-16 units and let accented names through.
        EXPECT_LE(film.toUtf8().size(), 255);
        EXPECT_TRUE(film.startsWith(c.start)) << film.toStdString();
        ASSERT_TRUE(film.endsWith(QStringLiteral(".mp4"))) << film.toStdString();
        // Cuts out what stands between the expected start and the 4 characters of ".mp4", leaving
        // the address part alone.
        const QString place = film.sliced(c.start.size(), film.size() - c.start.size() - 4);
        EXPECT_EQ(place.toUtf8().size(), c.placeBytes);
        // What remains must be an unchanged beginning of the address, so no character is split and
        // no ellipsis is added.
        EXPECT_TRUE(c.address.startsWith(place)) << place.toStdString();
        // The same film without the clean mark must still get another name after cutting, or one
        // file would replace the other.
        EXPECT_NE(RenderPipeline::outputFileName(c.deliverable, c.address, {}, QStringLiteral("branded"), 2, false), film);
    }
}

TEST(RenderPipelineTest, stageTextsAndFractions)
{
    struct Case {
        RenderStage stage;
        QString coordinator;
        double fraction;
        QString draft;
    };
    // Clip generation fills the span from 0.05 to 0.70, so 2 of 4 gives 0.375; 0 of 0 stays at
    // 0.05 and must not divide by zero. Compositing runs from 0.8 to 0.99, leaving 1.0 to the
    // finished stages. The draft percentage is cut off, not rounded: 0.379 reads 37%.
    const QList<Case> cases = {
        {RenderStage::preparingImages(), "Loading photos…", 0.02, "Preparing draft…"},
        {RenderStage::generatingClips(2, 4), "Generating AI clips (2/4)…", 0.05 + 0.65 * 0.5, "Loading clips 2/4…"},
        {RenderStage::generatingClips(0, 0), "Generating AI clips (0/0)…", 0.05, "Loading clips 0/0…"},
        {RenderStage::compositing(), "Compositing clips…", 0.8, "Compositing draft…"},
        {RenderStage::compositing(0.5), "Compositing clips…", 0.8 + 0.19 * 0.5, "Compositing draft…"},
        {RenderStage::compositing(1), "Compositing clips…", 0.99, "Compositing draft…"},
        {RenderStage::mixingAudio(), "Adding music…", 0.95, "Mixing audio…"},
        {RenderStage::renderingVideo(0.379), "Rendering video…", 0.9 * 0.379, "Rendering draft… 37%"},
        {RenderStage::done(QStringLiteral("/out/f.mp4")), "Done", 1.0, "Finishing…"},
        {RenderStage::musicLeftOut(QStringLiteral("No music.")), "Done. No music.", 1.0, "Draft done. No music."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.stage.coordinatorText(), c.coordinator);
        // The expected values are computed in floating point too, so the comparison allows for the
        // last few bits.
        EXPECT_DOUBLE_EQ(c.stage.coordinatorFraction(), c.fraction) << c.coordinator.toStdString();
        EXPECT_EQ(c.stage.draftText(), c.draft);
    }
    // Never without why, even where no reason was found.
    EXPECT_EQ(RenderPipelineError::imageLoadFailed(QStringLiteral("a.jpg"), {}).description(),
              QStringLiteral("Could not load image a.jpg: its reader gave no picture."));
    // The file name contains "%2" on purpose. If the name and the reason were filled in one after
    // the other, the reason would land inside the name; both have to be inserted in a single step.
    EXPECT_EQ(RenderPipelineError::clipGenerationFailed(QStringLiteral("%2.jpg"), QStringLiteral("timed out")).description(),
              QStringLiteral("AI clip for %2.jpg failed: timed out"));
}
