/*
 * Measures blur, voice-over placement and outro length for films made of generated checkerboard
 * stills. The blur check writes a short film and compares edge strength in two frames. The
 * voice-over and outro extension checks only plan a film from a shared three-still job and read
 * times off the plan. Media work goes through awaitValue, and the temporary files are deleted
 * before the results are judged.
 */
#include "SelfTest/Pulse/OverlaySections.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Media/MediaFrameReader.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/Pulse/PulseSampleJob.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Cards/BrandedCards.h"
#include "Services/Composition/Cards/CardAnimation.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"
#include "Services/Composition/Stills/StillSegments.h"
#include "Services/Composition/Stills/StillsFilm.h"
#include "Services/MusicGenerator/StubMusicGenerator.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <cmath>

namespace SelfTest::Overlay {

namespace {

// Sharp black and white squares `square` pixels wide.
QImage squares(QSize size, int square)
{
    // Whole-number division gives each pixel its square, and the parity of the two square numbers
    // picks the colour. With squares of 10, the first row is white for x 0 to 9 and black for 10
    // to 19.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, ((x / square + y / square) % 2 == 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// Averages the red step between horizontal neighbours over all pixels; a blurred picture scores
// lower than a sharp one. A 160-pixel row with squares of 10 has 15 steps of 255, so a sharp
// checkerboard scores about 23.9.
double redEdges(const QImage& image)
{
    const QImage drawn = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // A null picture or one under two pixels wide has no neighbours to compare and answers 0; this
    // also keeps the division below from meeting zero.
    if (drawn.isNull() || drawn.width() < 2)
        return 0;
    double sum = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const uchar* row = drawn.constScanLine(y);
        for (int x = 1; x < drawn.width(); ++x)
            sum += std::abs(int(row[4 * x]) - int(row[4 * (x - 1)]));
    }
    return sum / (double(drawn.width()) * drawn.height());
}

// Answers -1 when no frame can be read, a value redEdges cannot give. The zero tolerance asks for
// the frame at that very time, which matters close to the start, where the blur is changing.
double edgesAt(const QString& film, double seconds)
{
    return awaitValue([&] {
        MediaFrameRequest request;
        request.seconds = seconds;
        request.tolerance = 0.0;
        const auto frame = Media::grabFrame(film, request);
        return frame ? redEdges(*frame) : -1.0;
    });
}

// Three small stills and the voice files the stills-film checks need, in a private folder.
struct StillsFixture {
    QString folder;
    QStringList stills;

    QString voice(int milliseconds) const
    {
        // The length is part of the file name, so voices of different lengths do not overwrite one
        // another. A generated music bed stands in for speech, and a failure answers an empty
        // path.
        const QString path = QDir(folder).filePath(QStringLiteral("voice-%1.wav").arg(milliseconds));
        const auto bed = awaitValue([&] { return StubMusicGenerator().generate(MusicRequest{{}, milliseconds, true}); });
        return bed && AtomicFile::write(path, *bed) ? path : QString();
    }
};

// Writes three 96 by 54 stills with squares of 6, 7 and 8 pixels, so the files differ from each
// other. The caller removes the folder once it has its measurements.
std::optional<StillsFixture> stillsFixture()
{
    StillsFixture fixture;
    fixture.folder = privateFolder(QStringLiteral("overlay-stills"));
    if (fixture.folder.isEmpty())
        return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        const QString path = QDir(fixture.folder).filePath(QStringLiteral("still-%1.jpg").arg(i));
        if (!squares(QSize(96, 54), 6 + i).save(path, "JPEG"))
            return std::nullopt;
        fixture.stills.append(path);
    }
    return fixture;
}

// Three 2 s stills with a 2 s intro card after the first: the second shot starts at 4 s.
RenderJob stillsJob(const StillsFixture& fixture)
{
    RenderJob job;
    for (const QString& still : fixture.stills)
        job.photos.append(Pulse::sampleShot(still, MediaKind::still));
    job.clipDuration = 2;
    // With no transition the shots do not overlap, so start times are plain sums of shot and card
    // lengths.
    job.transitionDuration = 0;
    job.transitionStyle = TransitionStyle::cut;
    job.cardDuration = 2;
    job.introAfterShot = 1;
    job.introPresentation = IntroPresentation::card;
    job.variant = RenderVariant::branded;
    job.showsEqualHousing = false;
    job.renderScale = 0.25;
    job.outputFolder = fixture.folder;
    return job;
}

// Turns a failed plan into an empty optional; the callers report that as -1, which none of their
// checks accepts.
std::optional<StillsFilm::Plan> planned(const RenderJob& job)
{
    auto plan = awaitValue([&] { return StillsFilm::plan(job, RenderFormat::horizontal16x9); });
    if (!plan)
        return std::nullopt;
    return std::move(*plan);
}

}  // namespace

// Writes a 3 s film whose floating intro holds for 2 s. One frame is taken just after the start
// and one at 2.5 s, once the intro is over.
int blurDissolve()
{
    const QString base = privateBase();
    if (base.isEmpty())
        return fail(QStringLiteral("could not make the private scratch folder"));
    const QString film = QDir(base).filePath(QStringLiteral("qn-dissolve-%1.mp4").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const QSize size(160, 90);
    const QImage footage = squares(size, 10);
    KenBurnsVideoWriter writer;
    writer.renderSize = size;
    BrandedCards::FloatingIntro intro;
    intro.hold = 2.0;
    // The blurred fill is made from the same picture as the shot, so the drop in edge strength
    // comes from the blur and not from different content.
    intro.blurredSample = BrandedCards::blurredFill(footage, QSizeF(size));
    writer.floatingIntro = intro;
    RenderSegment shot;
    shot.image = footage;
    shot.duration = 3.0;
    const auto written = awaitValue([&] { return writer.write(RenderTimeline({shot}, 0, TransitionStyle::cut), film); });
    // The first frame after the start, when the intro has begun to show (30 frames a second).
    const double opening = written ? edgesAt(film, 1.0 / 30) : -1;
    const double afterExit = written ? edgesAt(film, 2.5) : -1;
    QFile::remove(film);
    // The opening frame must have less than 70 % of the later frame's edges: against 20 it has to
    // stay below 14. The tests on sign reject frames that could not be read, which answer -1.
    if (!check(!intro.blurredSample.isNull() && opening >= 0 && afterExit > 0 && opening < afterExit * 0.7,
               QStringLiteral("blur dissolve: defocused from frame one, racks sharp by the exit")))
        return 1;
    return 0;
}

// Plans the same job twice and changes only the shot at which the voice-over starts. Shot 0 comes
// before the card and starts at 0 s; shot 1 comes after one still and the card, at 2 + 2 = 4 s.
int voClipIndex()
{
    const std::optional<StillsFixture> fixture = stillsFixture();
    if (!fixture)
        return fail(QStringLiteral("could not write the stills-film fixture"));
    RenderJob job = stillsJob(*fixture);
    // No audio is written at this path, since the check reads only the planned start.
    job.voiceoverPath = QDir(fixture->folder).filePath(QStringLiteral("narration.wav"));
    const auto startAt = [&](int shot) -> double {
        job.voStartShot = shot;
        const std::optional<StillsFilm::Plan> plan = planned(job);
        return plan ? plan->sound.voiceoverStart : -1;
    };
    const double before = startAt(0);
    const double after = startAt(1);
    removePrivateFolder(fixture->folder);
    if (!check(std::abs(before) < 1e-6 && std::abs(after - 4.0) < 1e-6,
               QStringLiteral("voClipIndex: a spliced card shifts shots at/after its boundary only")))
        return 1;
    return 0;
}

// With an agent block, a hold of 1 s is raised to 3.5 s, while 5 s is already above the floor and
// stays. Without one, 1 s is kept. The values are passed on or replaced whole, so exact comparison
// works.
int outroReadFloor()
{
    BrandedCards::Spec withAgent;
    withAgent.agents.append(BrandedCards::AgentBlock{});
    const BrandedCards::Spec without;
    const double floor = StillSegments::outroHold(withAgent, 1.0);
    if (!check(floor == 3.5 && StillSegments::outroHold(withAgent, 5.0) == 5.0 && StillSegments::outroHold(without, 1.0) == 1.0,
               QStringLiteral("outro read floor: agent cards floor at %1s, no-agent keeps the dial").arg(floor)))
        return 1;
    return 0;
}

int outroExtension()
{
    const std::optional<StillsFixture> fixture = stillsFixture();
    if (!fixture)
        return fail(QStringLiteral("could not write the stills-film fixture"));
    // Plans the job with one voice section on the third shot, whose index is 2. The overhang is
    // worked out only when the caller gives a place for it.
    const auto extensionWith = [&](const QString& voice, double* overhang) -> double {
        RenderJob job = stillsJob(*fixture);
        job.voSections = {{voice, std::nullopt, 2}};
        const std::optional<StillsFilm::Plan> plan = planned(job);
        if (!plan)
            return -1;
        if (overhang) {
            // The Close starts with the third shot: two shots and the card in.
            const double lead = 3 * job.clipDuration;
            // The planned total already includes the extension, so it is taken off to get the
            // length the voice had to fit in. The 8 s voice ends at 6 + 8 + 0.4 = 14.4 s; if the
            // film ran 10 s before, the extension would be 4.4 s.
            const double before = plan->timeline.totalDuration() - plan->outroExtension;
            *overhang = lead + 8.0 + 0.4 - before;
        }
        return plan->outroExtension;
    };
    double overhang = 0;
    const double measured = extensionWith(fixture->voice(8000), &overhang);
    // A 1 s voice ends at 6 + 1 + 0.4 = 7.4 s, inside the 8 s that the stills and card fill by
    // themselves. The 40 s voice ends at 46.4 s and has to meet the 10 s limit.
    const double fits = extensionWith(fixture->voice(1000), nullptr);
    const double wild = extensionWith(fixture->voice(40000), nullptr);
    const double silent = extensionWith(QDir(fixture->folder).filePath(QStringLiteral("missing.wav")), nullptr);
    removePrivateFolder(fixture->folder);
    // The small tolerance leaves room for the measured audio length to differ slightly from the 8
    // s asked for. The other three results are fixed values and are compared exactly.
    if (!check(measured > 0 && std::abs(measured - overhang) < 0.05, QStringLiteral("outro extension: overhang = lead + audio + breath − total")))
        return 1;
    if (!check(fits == 0, QStringLiteral("outro extension: a Close that fits extends nothing")))
        return 1;
    if (!check(wild == 10, QStringLiteral("outro extension: clamped at 10s — a wild Close is an authoring problem")))
        return 1;
    if (!check(silent == 0, QStringLiteral("outro extension: no audio, no hold")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Overlay
