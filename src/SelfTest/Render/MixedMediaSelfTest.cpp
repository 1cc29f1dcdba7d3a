/*
 * Renders three kinds of film from one small set of sample files: a mixed cut with music and
 * voice, a walkthrough with a paired shot, and a ping cut in three variants. Stills, clip, logo
 * and sound are made first, because the jobs refer to them by path. The mixed films must merely
 * render, the walkthrough is judged by its length, and the ping films by the bright pixels of one
 * frame and by length. Each step returns at its first failure.
 */
#include "SelfTest/Render/MixedMediaSelfTest.h"

#include "Platform/Files/AtomicFile.h"
#include "SelfTest/EndToEndRender.h"
#include "SelfTest/Render/RenderSelfTestKit.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/KenBurns/StubVideoGenerator.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/MusicGenerator/StubMusicGenerator.h"
#include "Services/VoiceGenerator/StubVoiceGenerator.h"
#include "Support/AppPaths.h"

#include <QDir>

#include <cmath>

namespace SelfTest {

namespace {

// Used by the mixed and walkthrough jobs. The ping jobs keep plainJob's full scale.
constexpr double kMixedScale = 0.5;

// Writes the stub's audio to the path and hands back the whole take, because the job needs the
// word timings as well as the file. An error text can come from the generator or from the write.
std::expected<VoiceTake, QString> writeMixedVoice(const QString& path, const QString& script)
{
    const auto take = awaitValue([&] { return StubVoiceGenerator().generateWithTimings(VoiceRequest{script, {}}); });
    if (!take)
        return std::unexpected(take.error().description());
    if (auto written = AtomicFile::write(path, take->audio); !written)
        return std::unexpected(written.error().description());
    return *take;
}

// Each call builds a new shot around the path, so one file can appear in a cut more than once, as
// the first photo does below. The kind is set here, since a path alone does not make the shot a
// still or a native clip in the job.
RenderJob::Photo mixedShot(const QString& path, MediaKind kind)
{
    RenderJob::Photo shot = sampleShot(path);
    shot.kind = kind;
    return shot;
}

}  // namespace

int runVideo()
{
    const QString folder = privateFolder(QStringLiteral("QuintaraVideoTest"));
    if (folder.isEmpty())
        return fail(QStringLiteral("could not create the folder QuintaraVideoTest in the private temporary folder"));
    const QDir in(folder);
    const QString photo1 = in.filePath(QStringLiteral("photo-1.jpg"));
    const QString photo2 = in.filePath(QStringLiteral("photo-2.jpg"));
    const QString clip = in.filePath(QStringLiteral("clip.mp4"));

    print(QStringLiteral("Generating sample stills\u2026"));
    if (auto written = SampleMedia::writePhoto(QStringLiteral("Living Room"), 1, photo1); !written)
        return fail(written.error().description());
    if (auto written = SampleMedia::writePhoto(QStringLiteral("Kitchen"), 3, photo2); !written)
        return fail(written.error().description());
    print(QStringLiteral("Synthesizing sample video clip\u2026"));
    // The clip must exist before the in-point search below, which reads it from disk.
    if (auto written = awaitValue([&] { return SampleMedia::synthesizeVideo(clip, 6.0); }); !written)
        return fail(written.error().description());
    const double inPoint = awaitValue([&] { return ClipAnalyzer::bestInPoint(clip, 3.0, 4.0); });
    print(QString::asprintf("Auto-pick in-point: %.2fs", inPoint));

    const QString music = in.filePath(QStringLiteral("music.wav"));
    const auto bed = awaitValue([] { return StubMusicGenerator().generate(MusicRequest{{}, 30000, true}); });
    if (!bed)
        return fail(bed.error().description());
    if (auto written = AtomicFile::write(music, *bed); !written)
        return fail(written.error().description());
    const QString logo = in.filePath(QStringLiteral("logo.png"));
    if (auto written = SampleMedia::writeLogo(logo); !written)
        return fail(written.error().description());
    const QString voice = in.filePath(QStringLiteral("vo.wav"));
    const auto mainTake = writeMixedVoice(voice, QStringLiteral("A bright open plan with room to breathe."));
    if (!mainTake)
        return fail(mainTake.error());

    // The output folder is left empty here and filled in from the job's own address on the next
    // line.
    RenderJob mixed = RenderSelfTestKit::plainJob(QStringLiteral("456 Mixed Media Ave"), QString());
    mixed.outputFolder = AppPaths::outputFolder(mixed.address);
    mixed.photos = {mixedShot(photo1, MediaKind::still), mixedShot(clip, MediaKind::video),
                    mixedShot(photo2, MediaKind::still)};
    mixed.photos[0].overlayText = QStringLiteral("Just Listed");
    // The still's crop runs from 0.8 to 0.2 and the clip's from 0.2 to 0.8, so a moving crop is
    // exercised in both directions and on both kinds of media.
    mixed.photos[0].clip.verticalCropCenterX = 0.8;
    mixed.photos[0].clip.verticalCropEndX = 0.2;
    // The clip is 6 s long and the trim takes 3 s, so the trim stays inside the clip for an
    // in-point of up to 3 s.
    mixed.photos[1].clip.trimStart = inPoint;
    mixed.photos[1].clip.trimLength = 3.0;
    mixed.photos[1].clip.verticalCropCenterX = 0.2;
    mixed.photos[1].clip.verticalCropEndX = 0.8;
    mixed.tagline = QStringLiteral("Shot on iPhone");
    mixed.statsLine = QStringLiteral("4 BD  \u00b7  3 BA  \u00b7  2,480 SF");
    mixed.price = QStringLiteral("$1,250,000");
    mixed.agents = {RenderSelfTestKit::sampleAgent(logo, photo1)};
    mixed.clipDuration = 3.0;
    mixed.transitionDuration = 0.3;
    mixed.transitionStyle = TransitionStyle::crossfade;
    mixed.cardDuration = 3.0;
    mixed.introAfterShot = 1;
    mixed.introPresentation = IntroPresentation::overTitle;
    mixed.introBackdrop = IntroBackdrop::blur;
    mixed.variant = RenderVariant::branded;
    mixed.cutOnBeats = true;
    mixed.musicPath = music;
    mixed.voiceoverPath = voice;
    // These timings come from the same take as the file named above. Words from another take would
    // not match the audio.
    mixed.voiceWords = mainTake->words;
    mixed.voStartShot = 2;
    mixed.theme = RenderSelfTestKit::elegantTheme();
    mixed.disclaimerText = QStringLiteral("Created with footage shot by the agent.");
    mixed.cardEntrance = CardEntrance::cascade;
    // Nothing here measures the picture's size, and at half size the run takes a fraction of
    // the time; the feed self-test holds a full-size film to its exact size.
    mixed.renderScale = kMixedScale;
    const QString closing = in.filePath(QStringLiteral("vo-close.wav"));
    const auto closingTake = writeMixedVoice(closing, QStringLiteral("Come see it in person this weekend."));
    if (!closingTake)
        return fail(closingTake.error());
    // The closing line is a track of its own, with its own file and word timings, beside the main
    // voice-over.
    mixed.voSections = {RenderJob::VOTrack{closing, closingTake->words, 3}};

    for (RenderFormat format : {RenderFormat::horizontal16x9, RenderFormat::vertical9x16}) {
        print(QStringLiteral("Rendering mixed %1\u2026").arg(formatTag(format)));
        // Tagged by format: the pipeline names both films alike, and the 9:16 film would
        // replace the 16:9 one.
        RenderJob tagged = mixed;
        tagged.fileTag = formatTag(format);
        const auto film = RenderSelfTestKit::renderFilm(tagged, format, nullptr);
        if (!film)
            return fail(film.error());
        print(RenderSelfTestKit::filmLine(*film));
    }

    // The first two stills form a pair that fills one stretch of 4 s, the clip plays from 1.0 to
    // 3.0 s for 2 s, and the last still holds for 3 s. Together that is 4 + 2 + 3 = 9 s.
    RenderJob walk = RenderSelfTestKit::plainJob(QStringLiteral("456 Mixed Walk Ave"), QString());
    walk.outputFolder = AppPaths::outputFolder(walk.address);
    walk.photos = {mixedShot(photo1, MediaKind::still), mixedShot(photo2, MediaKind::still),
                   mixedShot(clip, MediaKind::video), mixedShot(photo1, MediaKind::still)};
    // The link uses the partner's id and not its position, so it has to be read from the shot that
    // is already in this list.
    walk.photos[0].pairedWithID = walk.photos[1].id;
    walk.photos[0].clipSeconds = 4.0;
    walk.photos[2].clip.trimStart = 1.0;
    walk.photos[2].clip.trimLength = 2.0;
    walk.photos[3].clipSeconds = 3.0;
    walk.clipDuration = 3.0;
    walk.cardDuration = 2.0;
    walk.walkthrough = true;
    walk.renderScale = kMixedScale;
    StubVideoGenerator stub(QStringLiteral("stub"), QStringLiteral("local-zoom-1"));
    const auto walkFilm = RenderSelfTestKit::renderFilm(walk, RenderFormat::horizontal16x9, &stub);
    if (!walkFilm)
        return fail(walkFilm.error());
    const double walkSeconds = RenderSelfTestKit::filmSeconds(*walkFilm);
    // Lengths between 7.8 and 10.2 s pass. Losing the clip would give 7 s, losing the last still 6
    // s and losing the pair 5 s, while one added card of 2 s would give 11 s; each falls outside.
    // Written as a negated comparison, the test also fails on a length that is not a number.
    if (!(std::abs(walkSeconds - 9.0) < 1.2))
        return fail(QString::asprintf(
            "mixed walkthrough render duration %.2fs (expected \u2248 9s: pair 4 + video 2 + b-roll 3)", walkSeconds));
    print(QString::asprintf("OK: mixed walkthrough render carries pair + NATIVE VIDEO + b-roll (%.2fs \u2248 9s)",
                            walkSeconds));

    // Shot length, cuts and scale stay at plainJob's values, so three shots of 1 s make a 3 s
    // film. The first film serves as the reference for the text and length checks.
    RenderJob ping = RenderSelfTestKit::plainJob(QStringLiteral("9 Ping Test Ln"), folder);
    ping.photos = {mixedShot(photo1, MediaKind::still), mixedShot(photo2, MediaKind::still),
                   mixedShot(photo1, MediaKind::still)};
    ping.pingTexts = QList<QString>{QStringLiteral("WHAT DOES $499K GET YOU?"), QStringLiteral("123 Main St"),
                                    QStringLiteral("CALL OR TEXT")};
    ping.theme = RenderSelfTestKit::elegantTheme();
    const auto filmA = RenderSelfTestKit::renderFilm(ping, RenderFormat::ping9x16, nullptr);
    if (!filmA)
        return fail(filmA.error());

    // The same job without its texts, so a difference in brightness comes from the texts and not
    // from the photos. The first film is still measured after this render, so this one goes into a
    // folder of its own.
    RenderJob bare = ping;
    bare.pingTexts.reset();
    bare.outputFolder = in.filePath(QStringLiteral("ping-notext"));
    QDir().mkpath(bare.outputFolder);
    const auto filmB = RenderSelfTestKit::renderFilm(bare, RenderFormat::ping9x16, nullptr);
    if (!filmB)
        return fail(filmB.error());
    // Half a second is the middle of the first 1 s shot, well away from the cut to the second.
    const int inkA = RenderSelfTestKit::brightPixels(*filmA, 0.5);
    const int inkB = RenderSelfTestKit::brightPixels(*filmB, 0.5);
    const QString counts = QStringLiteral("(bright px %1 vs %2 without)").arg(inkA).arg(inkB);
    // A count of -1 means that no frame could be read, and it has to be ruled out before
    // comparing. Otherwise an unreadable second film would pass, since -1 is less than any real
    // count.
    if (!(inkA >= 0 && inkB >= 0 && inkB < inkA))
        return fail(QStringLiteral("rendered ping frame carries no beat text ") + counts);
    print(QStringLiteral("OK: a rendered ping frame carries its beat text ") + counts);

    // Keeps the texts and changes one thing beside the folder: the disclosure of animated stills,
    // which takes the film down the compositor road.
    RenderJob composited = ping;
    composited.discloseAnimatedStills = true;
    composited.outputFolder = in.filePath(QStringLiteral("ping-compositor"));
    QDir().mkpath(composited.outputFolder);
    const auto filmC = RenderSelfTestKit::renderFilm(composited, RenderFormat::ping9x16, nullptr);
    if (!filmC)
        return fail(filmC.error());
    const int inkC = RenderSelfTestKit::brightPixels(*filmC, 0.5);
    // Compared with the film without texts, not with the first film, because two roads need not
    // draw the same number of bright pixels. By now that count is known to be 0 or more, so an
    // unreadable frame (-1) fails here as well.
    if (!(inkC > inkB))
        return fail(QStringLiteral("compositor-path ping carries no beat text (bright px %1)").arg(inkC));
    print(QStringLiteral("OK: the compositor-path ping carries its beat text too (bright px %1)").arg(inkC));

    const double pingSeconds = RenderSelfTestKit::filmSeconds(*filmA);
    // The cut itself lasts 3 s, so the limit leaves 1.6 s of room for added time.
    if (!(pingSeconds < 4.6))
        return fail(QString::asprintf("ping carries title cards (duration %.2fs for a 3\u00d71s cut)", pingSeconds));
    print(QString::asprintf("OK: ping ships bare \u2014 no intro/outro cards (%.2fs for a 3\u00d71s cut)", pingSeconds));

    print(QStringLiteral("Mixed-media self-test passed."));
    return 0;
}

}  // namespace SelfTest
