/*
 * Supplies the render self-tests with a plain job, two themes, a sample agent, a way to render one
 * film, and simple measurements of the result. A test takes the plain job, changes the fields it
 * is about, renders it, and passes the returned path to the measuring functions. Rendering and
 * clip analysis are waited for here, so the tests can be written as straight sequences.
 */
#include "SelfTest/Render/RenderSelfTestKit.h"

#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/Composition/RenderPipeline.h"

#include <QFileInfo>

namespace RenderSelfTestKit {

// Starts with the extras that would add time turned off: hard cuts, cards of no length and no beat
// cutting. Three added shots therefore come to 3 × 1 s. The photo list is empty, and the caller
// must fill it.
RenderJob plainJob(const QString& address, const QString& outputFolder)
{
    RenderJob job;
    job.address = address;
    job.eyebrow = QStringLiteral("Just Listed");
    job.clipDuration = 1.0;
    job.transitionDuration = 0.0;
    job.transitionStyle = TransitionStyle::cut;
    job.motionEnergy = MotionEnergy::calm;
    job.cardStyle = CardStyle::elegant;
    job.cardDuration = 0.0;
    job.introAfterShot = 0;
    job.introPresentation = IntroPresentation::card;
    job.introBackdrop = IntroBackdrop::scrim;
    job.variant = RenderVariant::unbranded;
    job.walkthrough = false;
    job.pairSeconds = 10.0;
    job.cutOnBeats = false;
    job.duckMusic = true;
    job.musicVolume = 1.0;
    job.voiceoverVolume = 1.0;
    job.theme = plainTheme();
    job.captionStyle = CaptionStyle::lowerThird;
    job.pacingRecipe = PacingRecipe::standard;
    job.affiliationProminent = false;
    job.showsEqualHousing = false;
    job.disclosureProminence = DisclosureProminence::standard;
    job.disclosureStatic = false;
    job.alsoCleanCopy = false;
    job.discloseAnimatedStills = false;
    job.outputFolder = outputFolder;
    job.renderScale = 1.0;
    job.cardEntrance = CardEntrance::fade;
    return job;
}

BrandingTheme elegantTheme()
{
    return BrandingTheme{QStringLiteral("#14253D"), QStringLiteral("#C9A227"), QStringLiteral("AvenirNext-Medium"),
                         CardBackground::softGlow, CardBackgroundMode::brand, QString()};
}

// Names no font and uses a drifting gradient, where the elegant theme names one and uses a soft
// glow. The second colour is the same in both.
BrandingTheme plainTheme()
{
    return BrandingTheme{QStringLiteral("#101114"), QStringLiteral("#C9A227"), std::nullopt,
                         CardBackground::gradientDrift, CardBackgroundMode::brand, QString()};
}

// Holds paths and not pictures, so the caller's logo and photo files must stay in place until the
// render is done.
RenderJob::AgentCard sampleAgent(const QString& logoPath, const QString& photoPath)
{
    RenderJob::AgentCard card;
    card.name = QStringLiteral("Sample Agent");
    card.title = QStringLiteral("REALTOR\u00ae");
    card.brokerage = QStringLiteral("Sample Realty");
    card.phone = QStringLiteral("(555) 010-0123");
    card.email = QStringLiteral("agent@samplerealty.example");
    card.logoPath = logoPath;
    card.photoPath = photoPath;
    return card;
}

// Ignores progress and returns the path of the first film. An empty result is turned into an
// error, so a caller that gets a value always has an entry from the list. The job and generator
// are captured by reference, which holds because the call waits for the render to finish.
std::expected<QString, QString> renderFilm(const RenderJob& job, RenderFormat format, VideoGenerator* generator)
{
    const RenderPipeline::Result films = SelfTest::awaitValue(
        [&] { return RenderPipeline().render(job, format, generator, [](const RenderStage&) {}); });
    if (!films)
        return std::unexpected(films.error().description());
    if (films->isEmpty())
        return std::unexpected(QStringLiteral("no result"));
    return films->first();
}

int brightPixels(const QString& film, double seconds)
{
    const std::optional<QImage> frame =
        SelfTest::awaitValue([&] { return ClipAnalyzer::frame(film, seconds, 480); });
    // Returns -1 for a frame that could not be read, so that it is not mistaken for a dark frame
    // with a count of 0.
    if (!frame || frame->isNull())
        return -1;
    // Fixes the layout at four bytes per pixel in the order red, green, blue, alpha, which the
    // indexing below depends on.
    const QImage pixels = frame->convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            const uchar* pixel = row + 4 * x;
            // Near-white only: 255, 255, 180 is not counted, because each channel must be above
            // 200.
            if (pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200)
                ++count;
        }
    }
    return count;
}

double filmSeconds(const QString& film)
{
    return SelfTest::awaitValue([&] { return ClipAnalyzer::duration(film); });
}

QString filmLine(const QString& film)
{
    return QStringLiteral("OK: %1 (%2 KB)").arg(QFileInfo(film).fileName()).arg(SelfTest::kilobytes(film));
}

}  // namespace RenderSelfTestKit
